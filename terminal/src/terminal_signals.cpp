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
#include <utility>

namespace pulldown::console::terminal_signals {
namespace {

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGABRT, SIGBUS,  SIGFPE, SIGILL};
// How long a signal handler waits for a terminal that does not read.
constexpr long kPatienceMs = 250;

// A sequence as long as terminfo makes it, in storage of its own that a handler can read.
struct StoredSequence {
  const char* bytes = nullptr;
  std::size_t length = 0;
};

// Written before the handlers can run, read only by them.
struct termios savedSettings, programSettings;
StoredSequence resetSequence, reenterSequence;
volatile sig_atomic_t armed = 0;
// The terminal is in the program's settings: not given back for a stop, not the shell's.
volatile sig_atomic_t taken = 0;
// A stop taken by the first process of a PID namespace, which no signal stops.
volatile sig_atomic_t stoppedInEffect = 0;
// A read of the terminal is under way, and a stop came during it.
volatile sig_atomic_t reading = 0;
volatile sig_atomic_t stopDeferred = 0;
// Each signal the loop must see is written into the pipe as its number.
int wakePipe[2] = {-1, -1};
// Counts the bytes written: the loop reads the pipe only when it moved. A handler runs between
// two steps of the loop, never during one, so the count never runs ahead of the pipe.
volatile sig_atomic_t wakesWritten = 0;
sig_atomic_t wakesSeen = 0;
void (*wakePathHook)(int) = nullptr;
// The terminal opened a second time, without blocking: O_NONBLOCK on standard output itself
// would change the descriptor the shell shares.
int promptOutput = -1;

struct sigaction previous[NSIG];
bool installed = false;
// A handler still runs when the stack is full.
alignas(16) char alternateStack[64 * 1024];
stack_t previousStack;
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

void Wake(int sig) {
  const int savedErrno = errno;
  const auto byte = static_cast<char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  wakesWritten = wakesWritten + 1;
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
  WriteAll(STDOUT_FILENO, resetSequence.bytes, resetSequence.length);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

// For a signal: output still queued for the terminal is dropped, and a terminal that reads
// nothing cannot hold the program.
void GiveBackPromptly() {
  const int savedErrno = errno;
  tcflush(STDOUT_FILENO, TCOFLUSH);
  WriteWithoutWaiting(resetSequence.bytes, resetSequence.length);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  errno = savedErrno;
}

// Gives the terminal back with `giveBack` where it is taken; from then on it is not. Every way
// out comes through here, with the other handlers held off, so it is given back once.
void GiveBackOnce(void (*giveBack)()) {
  if (armed && taken) giveBack();
  taken = 0;
}

// What Restore and Retake hold off while they write: all but the ending signals, whose handlers
// give the terminal back without waiting on a terminal that reads nothing.
sigset_t AllButEnding() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigdelset(&set, sig);
  return set;
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Blocked while any handler runs: the others that give the terminal back or take it again.
sigset_t HandlerMask() {
  sigset_t mask;
  sigemptyset(&mask);
  for (int sig : kEndingSignals) sigaddset(&mask, sig);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN, SIGTTOU}) sigaddset(&mask, sig);
  return mask;
}

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = HandlerMask();
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  sigaction(sig, &action, nullptr);
}

void OnEndingSignal(int sig) {
  GiveBackOnce(GiveBackPromptly);
  armed = 0;
  ::signal(sig, SIG_DFL);
  Unblock(sig);
  ::raise(sig);
}

// The kernel discards a stop signal sent to an orphaned process group, which no shell could
// continue. Plainly so when our parent is in another session: the program is a terminal
// window's or a tmux pane's own command, or runs under ssh -t. (Our parent in our own group,
// a shell running a script, leaves it open: then only trying tells.)
bool Orphaned() {
  const pid_t session = ::getsid(0);
  return session < 0 || ::getsid(::getppid()) != session;
}

void OnSuspend(int) {
  if (reading) {
    stopDeferred = 1;
    return;
  }
  stopDeferred = 0;
  const int savedErrno = errno;
  if (Orphaned()) {
    // Nobody could continue the program: it goes on as it is.
    WriteWithoutWaiting("\a", 1);
    errno = savedErrno;
    return;
  }
  GiveBackOnce(GiveBackPromptly);
  // The first process of a PID namespace (a container's, unshare -fp's) ignores a stop signal:
  // its parent stops and the shell takes the terminal, so the loop acts as if stopped.
  if (::getpid() == 1) {
    stoppedInEffect = 1;
    Wake(SIGTSTP);
    errno = savedErrno;
    return;
  }
  ::signal(SIGTSTP, SIG_DFL);
  Unblock(SIGTSTP);
  ::raise(SIGTSTP);
  // Continued, with SIGCONT pending behind this handler's mask; or never stopped, the group
  // being orphaned after all: then the loop takes the terminal again at once.
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  if (!sigismember(&pending, SIGCONT)) {
    WriteWithoutWaiting("\a", 1);
    Wake(SIGCONT);
  }
  SetHandler(SIGTSTP, OnSuspend);
  errno = savedErrno;
}

void OnWake(int sig) {
  Wake(sig);
}

void OnTerminate() {
  const SignalsHeld held;
  GiveBackOnce(GiveBackPromptly);
  armed = 0;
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
  SetHandler(sig, handler);
}

// A copy made before the signals are blocked: a failed allocation finds the old one whole.
StoredSequence Copy(const std::string& sequence) {
  char* bytes = new char[sequence.size()];
  std::memcpy(bytes, sequence.data(), sequence.size());
  return {bytes, sequence.size()};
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
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, &previousStack);
  for (int sig : kEndingSignals) Handle(sig, OnEndingSignal);
  Handle(SIGTSTP, OnSuspend);
  Handle(SIGCONT, OnWake);
  Handle(SIGWINCH, OnWake);
  previousTerminate = std::set_terminate(OnTerminate);
  if (!atExitRegistered) atExitRegistered = std::atexit(OnExit) == 0;
  installed = true;
  return true;
}

void Arm(const struct termios& saved, const std::string& reset, const struct termios& program,
         const std::string& reenter) {
  StoredSequence newReset = Copy(reset), newReenter = Copy(reenter);
  {
    const SignalsHeld held;
    savedSettings = saved;
    programSettings = program;
    std::swap(resetSequence, newReset);
    std::swap(reenterSequence, newReenter);
    if (!armed) taken = 1;
    armed = 1;
  }
  delete[] newReset.bytes;
  delete[] newReenter.bytes;
}

void Restore() {
  // In the background the shell has the terminal: its settings stay.
  const SignalsHeld held(AllButEnding());
  GiveBackOnce(GiveBack);
  armed = 0;
}

void Uninstall() {
  if (!installed) return;
  for (int sig : kEndingSignals) sigaction(sig, &previous[sig], nullptr);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaction(sig, &previous[sig], nullptr);
  std::set_terminate(previousTerminate);
  sigaltstack(&previousStack, nullptr);
  if (promptOutput >= 0) ::close(promptOutput);
  promptOutput = -1;
  installed = false;
}

int WakeDescriptor() {
  return wakePipe[0];
}

int OutputDescriptor() {
  return promptOutput >= 0 ? promptOutput : STDOUT_FILENO;
}

bool WakesPending() {
  return wakesWritten != wakesSeen;
}

Wakes TakeWakes() {
  Wakes wakes;
  if (wakesWritten == wakesSeen) return wakes;
  wakesSeen = wakesWritten;
  char buffer[64];
  for (;;) {
    const ssize_t n = ::read(wakePipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return wakes;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == SIGWINCH) wakes.resized = true;
      if (buffer[i] == SIGCONT) wakes.continued = true;
    }
    AtWakePoint(1);
  }
}

bool Taken() {
  return taken != 0;
}

bool Retake() {
  const SignalsHeld held(AllButEnding());
  stoppedInEffect = 0;
  if (!armed) return true;
  // Taken first: an ending signal from here on gives the terminal back.
  taken = 1;
  const bool done = tcsetattr(STDIN_FILENO, TCSANOW, &programSettings) == 0;
  WriteAll(STDOUT_FILENO, reenterSequence.bytes, reenterSequence.length);
  return done;
}

bool StoppedInEffect() {
  return stoppedInEffect != 0;
}

void Released() {
  taken = 0;
  stoppedInEffect = 0;
}

void StopGroup() {
  {
    const SignalsHeld held;
    if (!Orphaned()) GiveBackOnce(GiveBackPromptly);
  }
  ::kill(0, SIGTSTP);
}

StopsDeferred::StopsDeferred() {
  reading = 1;
}

StopsDeferred::~StopsDeferred() {
  reading = 0;
  if (!stopDeferred) return;
  const int savedErrno = errno;
  ::raise(SIGTSTP);
  errno = savedErrno;
}

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before_);
}

SignalsHeld::SignalsHeld(const sigset_t& held) {
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() {
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

void SetWakePathHook(void (*hook)(int point)) {
  wakePathHook = hook;
}

void AtWakePoint(int point) {
  if (wakePathHook != nullptr) wakePathHook(point);
}

}  // namespace pulldown::console::terminal_signals
