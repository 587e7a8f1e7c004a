#include "terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace pulldown::console::terminal_signals {
namespace {

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr std::size_t kSequenceCapacity = 1024;
// How long a signal handler waits for a terminal that does not read.
constexpr long kPatienceMs = 250;

// Written before the handlers can run, read only by them.
struct termios savedSettings, programSettings;
char resetSequence[kSequenceCapacity];
std::size_t resetLength = 0;
char reenterSequence[kSequenceCapacity];
std::size_t reenterLength = 0;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t resumePending = 0;
int wakePipe[2] = {-1, -1};
// The terminal opened a second time, without blocking: O_NONBLOCK on standard output itself
// would change the descriptor the shell shares.
int promptOutput = -1;

struct sigaction previous[NSIG];
bool installed = false;
std::terminate_handler previousTerminate = nullptr;
bool atExitRegistered = false;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

long MillisecondsSince(const struct timespec& start) {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Writes what the terminal takes within kPatienceMs and drops the rest.
void WriteWithoutWaiting(const char* bytes, std::size_t length) {
  const int fd = promptOutput >= 0 ? promptOutput : STDOUT_FILENO;
  struct timespec start {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (length > 0) {
    const long left = kPatienceMs - MillisecondsSince(start);
    if (left <= 0) return;
    // Standard output blocks: write to it only once it has room.
    if (fd == STDOUT_FILENO) {
      pollfd out{fd, POLLOUT, 0};
      if (::poll(&out, 1, static_cast<int>(left)) <= 0) continue;
    }
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, static_cast<int>(left < 10 ? left : 10));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// For a normal end: every frame before the reset reaches the terminal.
void GiveBack() {
  WriteAll(STDOUT_FILENO, resetSequence, resetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

// For a signal: output still queued for the terminal is dropped, and a terminal that reads
// nothing cannot hold the program.
void GiveBackPromptly() {
  const int savedErrno = errno;
  tcflush(STDOUT_FILENO, TCOFLUSH);
  WriteWithoutWaiting(resetSequence, resetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  errno = savedErrno;
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnEndingSignal(int sig) {
  if (armed) {
    armed = 0;
    GiveBackPromptly();
  }
  ::signal(sig, SIG_DFL);
  Unblock(sig);
  ::raise(sig);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  if (armed) GiveBackPromptly();
  ::signal(SIGTSTP, SIG_DFL);
  Unblock(SIGTSTP);
  ::raise(SIGTSTP);
  // Continued: OnContinue has taken the terminal again.
  struct sigaction action {};
  action.sa_handler = OnSuspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
  errno = savedErrno;
}

// After any stop, ours or SIGSTOP's: the shell has set its own line settings and written over
// the screen meanwhile.
void OnContinue(int) {
  const int savedErrno = errno;
  // In the background the terminal is not ours; a later SIGCONT from fg comes back here.
  if (armed && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
    tcsetattr(STDIN_FILENO, TCSANOW, &programSettings);
    WriteWithoutWaiting(reenterSequence, reenterLength);
    resumePending = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResize(int) {
  resizePending = 1;
  Wake();
}

void OnTerminate() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  if (armed) {
    armed = 0;
    GiveBackPromptly();
  }
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void OnExit() {
  Restore();
}

void Handle(int sig, void (*handler)(int)) {
  sigaction(sig, nullptr, &previous[sig]);
  // A signal the program was started with ignored (nohup, a background job) stays ignored.
  if (previous[sig].sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

std::size_t Store(char* buffer, const std::string& sequence) {
  const std::size_t length =
      sequence.size() < kSequenceCapacity ? sequence.size() : kSequenceCapacity;
  std::memcpy(buffer, sequence.data(), length);
  return length;
}

}  // namespace

bool Install() {
  if (installed) return true;
  if (wakePipe[0] < 0) {
    if (::pipe(wakePipe) != 0) return false;
    for (int fd : wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (promptOutput < 0) {
    const char* name = ::ttyname(STDOUT_FILENO);
    if (name != nullptr) promptOutput = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  for (int sig : kEndingSignals) Handle(sig, OnEndingSignal);
  Handle(SIGTSTP, OnSuspend);
  Handle(SIGCONT, OnContinue);
  Handle(SIGWINCH, OnResize);
  previousTerminate = std::set_terminate(OnTerminate);
  if (!atExitRegistered) atExitRegistered = std::atexit(OnExit) == 0;
  installed = true;
  return true;
}

void Arm(const struct termios& saved, const std::string& reset, const struct termios& program,
         const std::string& reenter) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  savedSettings = saved;
  programSettings = program;
  resetLength = Store(resetSequence, reset);
  reenterLength = Store(reenterSequence, reenter);
  armed = 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Restore() {
  // Keeps a handler from giving the terminal back a second time while this runs.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  if (armed) {
    armed = 0;
    GiveBack();
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Uninstall() {
  if (!installed) return;
  for (int sig : kEndingSignals) sigaction(sig, &previous[sig], nullptr);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaction(sig, &previous[sig], nullptr);
  std::set_terminate(previousTerminate);
  if (promptOutput >= 0) ::close(promptOutput);
  promptOutput = -1;
  installed = false;
}

int WakeDescriptor() {
  return wakePipe[0];
}

namespace {
void DrainWakePipe() {
  char buffer[64];
  while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}
}  // namespace

bool TakeResize() {
  DrainWakePipe();
  if (!resizePending) return false;
  resizePending = 0;
  return true;
}

bool TakeResume() {
  DrainWakePipe();
  if (!resumePending) return false;
  resumePending = 0;
  return true;
}

}  // namespace pulldown::console::terminal_signals
