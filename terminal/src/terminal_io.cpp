#include "terminal_io.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "terminal_signals.h"

namespace pulldown::console {
namespace {

class SystemIo final : public TerminalIo {
 public:
  Clock::time_point Now() override { return Clock::now(); }

  long Read(char* buffer, std::size_t size) override {
    // A read in the background fails with EIO instead of stopping the program with SIGTTIN.
    sigset_t input, before;
    sigemptyset(&input);
    sigaddset(&input, SIGTTIN);
    sigprocmask(SIG_BLOCK, &input, &before);
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    const int readError = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = readError;
    return n;
  }

  bool WriteAll(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
      const ssize_t n = ::write(STDOUT_FILENO, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        ::poll(&out, 1, 100);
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
    return foreground > 0 && foreground != getpgrp();
  }
};

}  // namespace

TerminalIo& SystemTerminalIo() {
  static SystemIo io;
  return io;
}

}  // namespace pulldown::console
