#pragma once

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"
#include "terminal_backend.h"
#include "terminal_io.h"

namespace pulldown::console {

// The terminal, clock and process under a TerminalBackend: each read brings the next of `reads`,
// each write is kept in `writes`, and a wait that no input ends moves the clock on by its length,
// or to the time a descriptor of `ready` becomes readable (a wait without end that nothing ends
// returns as a signal would end it). The clock moves only so or by the test.
class ScriptedTerminal final : public TerminalIo {
 public:
  Clock::time_point now = Clock::time_point(std::chrono::hours(1));
  std::deque<std::string> reads;
  std::vector<std::string> writes;
  std::vector<Clock::duration> waits;         // the time limit of each poll that was let wait
  std::vector<Clock::time_point> waitStarts;  // and when it began
  std::map<int, Clock::time_point> ready;     // other descriptors, readable from then on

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
  int Poll(pollfd* descriptors, nfds_t count, Clock::duration timeout) override {
    if (timeout != Clock::duration::zero()) {
      waits.push_back(timeout);
      waitStarts.push_back(now);
      endless_ = timeout == kForever ? endless_ + 1 : 0;
      if (endless_ > 1000) throw std::runtime_error("the backend waits for input that never comes");
    }
    std::optional<Clock::time_point> first;  // when the first of them becomes readable
    for (nfds_t i = 0; i < count; ++i) {
      const auto at = ReadableAt(descriptors[i].fd);
      if (at && (!first || *at < *first)) first = at;
    }
    if (timeout == kForever && !first) {
      errno = EINTR;
      return -1;
    }
    if (!first || *first > now) {
      now = first && (timeout == kForever || *first < now + timeout) ? *first : now + timeout;
    }
    int readable = 0;
    for (nfds_t i = 0; i < count; ++i) {
      const auto at = ReadableAt(descriptors[i].fd);
      descriptors[i].revents = at && *at <= now ? POLLIN : 0;
      if (descriptors[i].revents != 0) ++readable;
    }
    return readable;
  }
  std::optional<Clock::time_point> ReadableAt(int fd) const {
    if (fd == STDIN_FILENO) return reads.empty() ? std::nullopt : std::optional(now);
    const auto found = ready.find(fd);
    if (found == ready.end()) return std::nullopt;
    return found->second;
  }
  bool Taken() override { return true; }
  bool Background() override { return false; }

 private:
  int endless_ = 0;  // waits without end in a row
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
