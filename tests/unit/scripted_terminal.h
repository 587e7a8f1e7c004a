#pragma once

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"
#include "terminal_backend.h"
#include "terminal_io.h"

namespace pulldown::console {

// The terminal, clock and process under a TerminalBackend: each read brings the next of `reads`,
// each write is kept in `writes`, and a wait that no input ends moves the clock on by its length
// (a wait without end returns as a signal would end it). The clock moves only so or by the test.
class ScriptedTerminal final : public TerminalIo {
 public:
  Clock::time_point now = Clock::time_point(std::chrono::hours(1));
  std::deque<std::string> reads;
  std::vector<std::string> writes;
  std::vector<int> waits;  // the time limit of each poll that was let wait

  Clock::time_point Now() override { return now; }
  long Read(char* buffer, std::size_t size) override {
    if (reads.empty()) {
      errno = EAGAIN;
      return -1;
    }
    std::string bytes = std::move(reads.front());
    reads.pop_front();
    if (bytes.size() > size) throw std::length_error("a scripted read larger than the buffer");
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<long>(bytes.size());
  }
  bool WriteAll(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return true;
  }
  int Poll(pollfd* descriptors, nfds_t count, int milliseconds) override {
    int ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
      descriptors[i].revents = 0;
      if (descriptors[i].fd == STDIN_FILENO && !reads.empty()) {
        descriptors[i].revents = POLLIN;
        ++ready;
      }
    }
    if (milliseconds == 0) return ready;
    waits.push_back(milliseconds);
    if (waits.size() > 1000)
      throw std::runtime_error("the backend waits for input that never comes");
    if (ready > 0) return ready;
    if (milliseconds > 0) {
      now += std::chrono::milliseconds(milliseconds);
      return 0;
    }
    errno = EINTR;
    return -1;
  }
  bool Taken() override { return true; }
  bool Background() override { return false; }
};

// The real terminal backend over a scripted terminal, with the plainest frame writer and a decoder
// that takes mouse reports.
struct ScriptedBackend {
  static DecodedInput MouseInput() {
    DecodedInput input{{}};
    input.SetMouseReporting(true);
    return input;
  }

  ScriptedTerminal terminal;
  TerminalBackend backend{terminal, FrameWriter(TerminalProfile{}), MouseInput()};
};

}  // namespace pulldown::console
