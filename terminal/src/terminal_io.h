#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <string_view>

namespace pulldown::console {

// What the terminal backend asks of the terminal, the clock and the process: the real ones in a
// program, a script in the tests that drive the backend.
class TerminalIo {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~TerminalIo() = default;
  virtual Clock::time_point Now() = 0;
  // One read of standard input, as read(2) answers (in the background: -1 with EIO).
  virtual long Read(char* buffer, std::size_t size) = 0;
  // Writes all of `bytes`; false when the terminal takes no more (it hung up, say).
  virtual bool WriteAll(std::string_view bytes) = 0;
  // As poll(2), for at most `timeout` (kForever: without end).
  static constexpr Clock::duration kForever = Clock::duration::max();
  virtual int Poll(pollfd* descriptors, nfds_t count, Clock::duration timeout) = 0;
  // Whether the terminal is in the program's settings (false from a stop until it is retaken).
  virtual bool Taken() = 0;
  // Another process group has the terminal; false when it has none (it hung up).
  virtual bool Background() = 0;
};

// The standard descriptors, the steady clock and the job-control state of the signal handlers.
TerminalIo& SystemTerminalIo();

}  // namespace pulldown::console
