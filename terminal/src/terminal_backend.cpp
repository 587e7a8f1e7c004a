#include "terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "failed_allocation.h"
#include "keyboard_protocol.h"
#include "program_descriptors.h"
#include "pulldown/console/console.h"
#include "pulldown/console/terminal.h"
#include "repeat_probe.h"
#include "standard_descriptors.h"
#include "terminal_signals.h"

namespace pulldown::console {
namespace {

TerminalStatistics statistics;

// How often a program in the background looks whether it is in the foreground again.
constexpr auto kForegroundCheck = std::chrono::milliseconds(20);
// How long a program stopped in effect waits for a shell to take the terminal.
constexpr auto kShellPatience = std::chrono::seconds(1);
// How often a program that works between its input tests looks at the terminal for input.
constexpr auto kLookInterval = std::chrono::microseconds(100);

// No terminal is larger; only the 80 x 25 screen is drawn, so a larger size only costs.
constexpr int kLargestSide = 1000;

std::pair<int, int> TerminalSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {kColumns, kRows};
  return {std::min<int>(size.ws_col, kLargestSide), std::min<int>(size.ws_row, kLargestSide)};
}

const std::vector<int> kNoDescriptors;

// A wait in milliseconds, -1 being without end.
TerminalIo::Clock::duration WaitLimit(int milliseconds) {
  if (milliseconds < 0) return TerminalIo::kForever;
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace

TerminalBackend::TerminalBackend(TerminalIo& io, FrameWriter writer, DecodedInput input) : io_(io) {
  writer_.emplace(std::move(writer));
  input_.emplace(std::move(input));
}

bool TerminalBackend::Start(std::string& error) {
  // Only the character type: number formats and the rest stay as the program had them.
  std::setlocale(LC_CTYPE, "");
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (!terminal_signals::Install()) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }

  if (!Prepare(error)) {
    terminfo_.reset();
    terminal_signals::Uninstall();
    return false;
  }
  TakeScreen();
  if (keyboard_protocol::Wanted()) AskTerminal();
  return true;
}

bool TerminalBackend::Prepare(std::string& error) {
  // Until the restore is armed, a Ctrl-C or a hang-up waits.
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&ending, sig);
  const terminal_signals::SignalsHeld held(ending);
  return ReadCapabilities(error) && EnterModes(error);
}

bool TerminalBackend::ReadCapabilities(std::string& error) {
  auto loaded = Terminfo::Load(STDOUT_FILENO, error);
  if (!loaded) return false;
  terminfo_.emplace(std::move(*loaded));
  if (terminfo_->String("cup").empty()) {
    error = "the terminal type " + terminfo_->QuotedName() +
            " cannot place the cursor (set TERM to the name of your terminal)";
    return false;
  }
  if (!TakesAnsiCursorAddressing(*terminfo_)) {
    error = "the terminal type " + terminfo_->QuotedName() +
            " does not take ANSI cursor addressing (set TERM to the name of your terminal)";
    return false;
  }
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  textMode_ = ReadTextMode(*terminfo_);
  const auto [columns, rows] = TerminalSize();
  TerminalProfile profile = ReadProfile(*terminfo_, textMode_, utf8);
  // No repeat until the terminal has shown it does it.
  if (profile.repeat) repeatProbe_ = repeat_probe::Query(profile, columns);
  probeColumns_ = columns;
  profile.repeat = false;
  writer_.emplace(std::move(profile), columns, rows);
  input_.emplace(ReadKeyStrings(*terminfo_), LocaleCharacterSet());
  input_->SetLineFeedIsEnter(KeypadEnterIsLineFeed());
  input_->SetDropping(writer_->TooSmall());
  mouse_ = ReadMouseReports(*terminfo_);
  sequences_ = ReadSequences(*terminfo_, mouse_);
  return true;
}

bool TerminalBackend::EnterModes(std::string& error) {
  program_ = ProgramModes(saved_);
  // Behind a script that leads the job the shell sees the script stop, and takes the terminal,
  // before a stop signal has reached this program: here the program reads the suspend key and
  // stops the group itself once the terminal is back.
  if (getpgrp() != getpid() && saved_.c_cc[VSUSP] != _POSIX_VDISABLE) {
    input_->SetSignalKeys({{saved_.c_cc[VSUSP], SIGTSTP}});
    program_.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  // Armed first: storing the sequences allocates, and a failed allocation gives back only what
  // is armed.
  terminal_signals::Arm(saved_, sequences_.reset, program_, sequences_.reenter);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &program_) == 0) return true;
  const int cause = errno;
  terminal_signals::Released();  // nothing was taken, so nothing is given back
  error = std::string("cannot set the terminal's settings: ") + std::strerror(cause);
  return false;
}

void TerminalBackend::TakeScreen() {
  gone_ = !io_.WriteAll(sequences_.start);
}

void TerminalBackend::AskTerminal() {
  io_.WriteAll(repeatProbe_ + std::string(keyboard_protocol::kQuery));
  const Clock::time_point deadline = io_.Now() + keyboard_protocol::kAnswerWait;
  while (!input_->Answers().deviceAttributes) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - io_.Now());
    if (left.count() <= 0) break;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (io_.Poll(&in, 1, left) < 0 && errno != EINTR) break;
    if ((in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    ReadBytes(io_.Now());
    // Started in the background: the answer is read once the program has the terminal.
    if (!io_.Taken()) break;
  }
  asked_ = true;
  TakeUpAnswers();
}

void TerminalBackend::TakeUpAnswers() {
  if (!asked_ || answersTaken_) return;
  // What the terminal answers after its device attributes counts for nothing.
  answersTaken_ = input_->Answers().deviceAttributes;
  TakeUpKeyboardProtocol();
  if (repeating_ || repeatProbe_.empty()) return;
  using repeat_probe::Answer;
  const Answer answer = repeat_probe::Repeated(input_->Answers(), probeColumns_);
  if (answer == Answer::NoRepeat) return;
  repeating_ = true;
  writer_->SetRepeat(true, answer == Answer::RepeatsWrappingOneEarly);
}

void TerminalBackend::TakeUpKeyboardProtocol() {
  if (keyboardPushed_ || !input_->Answers().keyboardFlags) return;
  keyboardPushed_ = true;
  input_->SetSignalKeys(keyboard_protocol::SignalKeys(saved_));
  sequences_ = keyboard_protocol::WithDisambiguation(std::move(sequences_));
  // Armed before the push: a failed allocation then leaves nothing pushed that the restore
  // would not pop.
  terminal_signals::Arm(
      saved_, sequences_.reset, program_,
      mouseEnabled_ ? sequences_.reenter + sequences_.mouseOn : sequences_.reenter);
  io_.WriteAll(keyboard_protocol::kPush);
}

void TerminalBackend::Stop() {
  if (stopped_) return;
  stopped_ = true;
  Flush();
  terminal_signals::Restore();
  terminal_signals::Uninstall();
  terminfo_.reset();
}

bool TerminalBackend::Flush() {
  // While the shell has the terminal (the program runs on in the background) nothing is drawn.
  if (presented_ == nullptr || !writer_ || gone_ || !io_.Taken()) return false;
  std::string& bytes = frame_;
  bytes.clear();
  writer_->Frame(*presented_, bytes);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  if (bytes.empty()) return false;
  ++statistics.frames;
  statistics.bytes += static_cast<long>(bytes.size());
  if (io_.WriteAll(bytes)) return true;
  if (!stopped_) TerminalGone();
  gone_ = true;
  return true;
}

void TerminalBackend::TerminalGone() {
  gone_ = true;
  EndProgram(1, std::string(program_invocation_short_name) + ": the terminal has gone away");
}

bool TerminalBackend::WaitForInput(Clock::duration limit, bool programs) {
  const bool taken = io_.Taken();
  Clock::duration wait = std::min(limit, WaitLimit(input_->WaitLimitMs(io_.Now())));
  // In the background nothing tells the program that it is in the foreground again.
  if (!taken) wait = std::min<Clock::duration>(wait, kForegroundCheck);
  terminal_signals::AtWakePoint(3);
  const std::vector<int>& named = programs ? ProgramDescriptors() : kNoDescriptors;
  descriptors_.resize(2 + named.size());
  descriptors_[0] = {terminal_signals::WakeDescriptor(), POLLIN, 0};
  // A negative descriptor is passed over: in the background the terminal is not waited on.
  descriptors_[1] = {taken ? STDIN_FILENO : -1, POLLIN, 0};
  for (std::size_t i = 0; i < named.size(); ++i) descriptors_[2 + i] = {named[i], POLLIN, 0};
  if (io_.Poll(descriptors_.data(), descriptors_.size(), wait) < 0 && errno != EINTR)
    CannotWait(errno);
  // A terminal that has gone away (with the hang-up signal ignored) never sends a key again:
  // waiting on it would spin.
  if ((descriptors_[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) TerminalGone();
  inputReady_ = (descriptors_[1].revents & POLLIN) != 0;
  lastLook_ = {};
  return std::any_of(descriptors_.begin() + 2, descriptors_.end(),
                     [](const pollfd& d) { return d.revents != 0; });
}

void TerminalBackend::CannotWait(int cause) {
  EndProgram(1, std::string(program_invocation_short_name) +
                    ": cannot wait for input: " + std::strerror(cause));
}

void TerminalBackend::ApplySize() {
  const auto [columns, rows] = TerminalSize();
  writer_->Resize(columns, rows);
  // Keys and clicks meant for a screen the user cannot see are not acted on.
  input_->SetDropping(writer_->TooSmall());
}

bool TerminalBackend::ReadBytes(Clock::time_point now) {
  bool any = false;
  while (io_.Taken()) {
    // A wait that just ended on input has looked already.
    if (!inputReady_) {
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const int ready = io_.Poll(&in, 1, Clock::duration::zero());
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (in.revents & POLLIN) == 0) return any;
    }
    inputReady_ = false;
    const long n = io_.Read(buffer_.data(), buffer_.size());
    const int readError = errno;
    if (n < 0 && (readError == EINTR || readError == EAGAIN)) continue;
    if (n < 0 && readError == EIO && io_.Background()) {
      terminal_signals::Released();
      return any;
    }
    if (n <= 0) TerminalGone();
    input_->Feed(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), now);
    // As the line discipline would have sent it, had the key come as its control character.
    while (const auto signal = input_->TakeSignal()) {
      if (*signal == SIGTSTP) {
        terminal_signals::StopGroup();
      } else {
        ::kill(0, *signal);
      }
    }
    any = true;
    if (static_cast<std::size_t>(n) < buffer_.size()) return any;
  }
  return any;
}

bool TerminalBackend::FollowJobControl(bool continued, Clock::time_point now) {
  const bool taken = io_.Taken();
  if (taken && !continued) return false;
  if (!continued && now - lastForegroundCheck_ < kForegroundCheck) return false;
  lastForegroundCheck_ = now;
  if (io_.Background()) {
    // Continued in the background (bg), or stopped by SIGSTOP and continued there.
    terminal_signals::Released();
    return false;
  }
  // Stopped in effect: the shell has yet to take the terminal (and give it back), unless nobody
  // has taken it for kShellPatience.
  if (terminal_signals::StoppedInEffect()) {
    if (!stoppedAt_) stoppedAt_ = now;
    if (now - *stoppedAt_ < kShellPatience) return false;
    bellPending_ = true;
  }
  stoppedAt_.reset();
  // The shell has set its own line settings and written over the screen meanwhile; a resize
  // then signalled the shell, the foreground, not this program.
  if (!terminal_signals::Retake()) TerminalGone();
  ApplySize();
  return true;
}

bool TerminalBackend::ReadAvailable(Clock::time_point now) {
  // What most tests find: no signal, no look at the terminal due, no sequence to time out.
  if (now - lastLook_ < kLookInterval && !terminal_signals::WakesPending() &&
      input_->WaitLimitMs(now) < 0 && io_.Taken())
    return false;
  bool any = false;
  terminal_signals::AtWakePoint(0);
  const terminal_signals::Wakes wakes = terminal_signals::TakeWakes();
  terminal_signals::AtWakePoint(2);
  if (wakes.resized) {
    ApplySize();
    any = true;
  }
  if (FollowJobControl(wakes.continued, now)) any = true;
  // Between close key tests of a working program the terminal is looked at once: a key waits
  // no more than kLookInterval for it.
  if (io_.Taken() && now - lastLook_ >= kLookInterval) {
    lastLook_ = now;
    looked_ = true;
    if (ReadBytes(now)) {
      any = true;
      TakeUpAnswers();
    }
  }
  inputReady_ = false;
  if (input_->Expire(now)) any = true;
  if (any) idle_.Activity(now);
  // A resize repaints at once, even while the program is busy.
  if (any && input_->Queue().Empty()) Flush();
  return any;
}

TerminalBackend::Clock::time_point TerminalBackend::Idle(Clock::time_point start) {
  // A held mouse button acts on every poll: no poll sleeps while one is held.
  const Clock::duration sleep = ButtonHeld() ? Clock::duration::zero() : idle_.Sleep(start);
  // A working program's screen is looked at as its input is, at most every kLookInterval.
  if (sleep == Clock::duration::zero() && start - lastFrameLook_ < kLookInterval) return start;
  lastFrameLook_ = start;
  looked_ = true;
  // A frame written is something done: no sleep before the program goes on.
  if (Flush()) {
    idle_.Activity(start);
    return start;
  }
  if (sleep == Clock::duration::zero()) return start;
  ++statistics.idleWaits;
  const bool programs =
      WaitForInput(sleep == IdleRule::kUntilInput ? TerminalIo::kForever : sleep, true);
  const Clock::time_point end = io_.Now();
  if (programs) idle_.Activity(end);
  ReadAvailable(end);
  return end;
}

void TerminalBackend::Test() {
  const Clock::time_point start = io_.Now();
  looked_ = false;
  Clock::time_point end = start;
  if (input_->Queue().Empty() && !ReadAvailable(start)) end = Idle(start);
  // None of the test's own time is the program's. Looking at the terminal or the screen takes
  // a microsecond or so and is timed; a quick test is timed one in kCostSample, and the least of
  // the last such times stands for the others (on a slow machine or build it is far more).
  if (end == start && (looked_ || ++sinceCostSample_ >= kCostSample)) {
    end = io_.Now();
    if (!looked_) {
      sinceCostSample_ = 0;
      costs_[nextCost_++ % costs_.size()] = end - start;
      testCost_ = *std::min_element(costs_.begin(), costs_.end());
    }
  } else if (end == start) {
    end = start + testCost_;
  }
  idle_.TestEnded(end);
}

std::optional<KeyEvent> TerminalBackend::PollKey() {
  Test();
  return input_->Queue().TakeKey();
}

KeyEvent TerminalBackend::WaitKey() {
  for (;;) {
    if (auto key = input_->Queue().TakeFirstKey()) return *key;
    if (ReadAvailable(io_.Now())) continue;
    Flush();
    WaitForInput(TerminalIo::kForever);
  }
}

MouseState TerminalBackend::PollMouse() {
  // Reports are asked for only once the program polls the mouse: a keyboard-only program
  // leaves the terminal's own mouse selection alone.
  if (mouse_ != MouseReports::None && !mouseEnabled_) {
    mouseEnabled_ = true;
    input_->SetMouseReporting(true);
    if (io_.Taken()) io_.WriteAll(sequences_.mouseOn);
    terminal_signals::Arm(saved_, sequences_.reset, program_,
                          sequences_.reenter + sequences_.mouseOn);
  }
  Test();
  return input_->Queue().TakeMouse();
}

void TerminalBackend::EndProgram(int exitCode, std::string_view message) {
  Stop();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::exit(exitCode);
}

namespace {

const char* ProgramName() {
  return program_invocation_short_name;
}

}  // namespace

TerminalStatistics CurrentTerminalStatistics() {
  return statistics;
}

int RunOnTerminal(const std::function<int()>& body) {
  OpenClosedStandardDescriptors();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: needs a terminal: standard input and output must be a terminal\n",
                 ProgramName());
    return 1;
  }
  struct NewHandler {
    std::new_handler previous = EndOnFailedAllocation();
    ~NewHandler() { std::set_new_handler(previous); }
  } newHandler;
  TerminalBackend backend;
  std::string error;
  if (!backend.Start(error)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), error.c_str());
    return 1;
  }
  return RunWithBackend(
      backend, [&] { backend.Stop(); }, body);
}

}  // namespace pulldown::console
