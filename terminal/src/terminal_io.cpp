#include "terminal_io.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "terminal_signals.h"

namespace pulldown::console {
namespace {

class SystemIo final : public TerminalIo {
 public:
  SystemIo() {
    sigemptyset(&ttin_);
    sigaddset(&ttin_, SIGTTIN);
  }

  Clock::time_point Now() override { return Clock::now(); }

  long Read(char* buffer, std::size_t size) override {
    const terminal_signals::StopsDeferred deferred;
    // Given back by a stop since the caller looked: nothing is read until it is taken again.
    if (!terminal_signals::Taken()) {
      errno = EAGAIN;
      return -1;
    }
    terminal_signals::AtWakePoint(4);
    return ::read(STDIN_FILENO, buffer, size);
  }

  bool WriteAll(std::string_view bytes) override {
    // Without blocking where it can: a write blocked on a full terminal would start again after
    // a stop and a continue, and go to the shell's screen.
    const int output = terminal_signals::OutputDescriptor();
    const char* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
      // Given back meanwhile (a stop): the rest is not written; the first frame after the
      // terminal is taken again repaints it all.
      if (!terminal_signals::Taken()) return true;
      const ssize_t n = ::write(output, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        // A wait for room that a signal ends.
        pollfd out{output, POLLOUT, 0};
        ::poll(&out, 1, -1);
        continue;
      }
      if (n <= 0) return false;
      data += n;
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }

  int Poll(pollfd* descriptors, nfds_t count, Clock::duration timeout) override {
    if (timeout == kForever) return ::ppoll(descriptors, count, nullptr, nullptr);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(timeout);
    const timespec limit{static_cast<time_t>(seconds.count()),
                         static_cast<long>((timeout - seconds) / std::chrono::nanoseconds(1))};
    return ::ppoll(descriptors, count, &limit, nullptr);
  }

  bool Taken() override { return terminal_signals::Taken(); }

  bool Background() override {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (foreground < 0) return false;
    if (foreground > 0) return foreground != getpgrp();
    // Neither group can be seen from here (a PID namespace of the program's own): a read of
    // nothing fails only in the background.
    const terminal_signals::SignalsHeld held(ttin_);
    char none;
    return ::read(STDIN_FILENO, &none, 0) < 0 && errno == EIO;
  }

 private:
  sigset_t ttin_{};  // what the read of nothing in Background() holds off
};

}  // namespace

TerminalIo& SystemTerminalIo() {
  static SystemIo io;
  return io;
}

}  // namespace pulldown::console
