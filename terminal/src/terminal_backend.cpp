// The terminal backend: terminfo through the tinfo library, line settings and input of our own,
// frames written by the frame writer.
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

#include "decoded_input.h"
#include "failed_allocation.h"
#include "frame_writer.h"
#include "idle_rule.h"
#include "keyboard_protocol.h"
#include "pulldown/console/console.h"
#include "pulldown/console/terminal.h"
#include "repeat_probe.h"
#include "standard_descriptors.h"
#include "terminal_signals.h"
#include "terminal_startup.h"
#include "terminfo.h"

namespace pulldown::console {
namespace {

using Clock = DecodedInput::Clock;

TerminalStatistics statistics;

// How often a program in the background looks whether it is in the foreground again.
constexpr auto kForegroundCheck = std::chrono::milliseconds(20);
constexpr int kForegroundCheckMs = 20;
// How often a program that works between its input tests looks at the terminal for input.
constexpr auto kLookInterval = std::chrono::microseconds(100);

// Writes all of `bytes`; false when the terminal takes no more (it hung up, say).
bool WriteOut(const std::string& bytes) {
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

// No terminal is larger; only the 80 x 25 screen is drawn, so a larger size only costs.
constexpr int kLargestSide = 1000;

std::pair<int, int> TerminalSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {kColumns, kRows};
  return {std::min<int>(size.ws_col, kLargestSide), std::min<int>(size.ws_row, kLargestSide)};
}

// The shorter of two waits in milliseconds, -1 being without end.
int ShorterWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

class TerminalBackend final : public Backend {
 public:
  // Takes the terminal; on failure the reason, and nothing is changed.
  bool Start(std::string& error);
  // Shows the last frame and gives the terminal back.
  void Stop();

  void Present(const Screen& screen) override { presented_ = &screen; }
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return mouse_ != MouseReports::None; }
  MouseState PollMouse() override;
  int TextMode() const override { return textMode_; }
  void Bell() override { bellPending_ = true; }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // What the terminal's entry says: its profile for the frame writer, keys, mouse, sequences.
  bool ReadCapabilities(std::string& error);
  // The program's line settings, with the restore armed for every way out; false, with the
  // reason, when the terminal refuses them.
  bool EnterModes(std::string& error);
  // The alternate screen and keypad mode.
  void TakeScreen();
  // Asks whether the terminal has the keyboard protocol and, where the entry has rep, whether
  // it really repeats, waiting a little for the answers.
  void AskTerminal();
  // Takes up what the terminal has answered, however late: a terminal that starts the program
  // as its own command can answer only once its window is up.
  void TakeUpAnswers();
  // Pushes the disambiguation once the terminal has said it has the protocol.
  void TakeUpKeyboardProtocol();

  // Reads everything the terminal has sent, without waiting; true when anything came.
  bool ReadAvailable(Clock::time_point now);
  // After a stop, takes the terminal again once the program is in the foreground (checked at
  // once after a continue, else every kForegroundCheck); true when it did.
  bool FollowJobControl(bool continued, Clock::time_point now);
  // Another process group has the terminal; false when it has none (it hung up).
  bool Background() const {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground > 0 && foreground != group_;
  }
  // Ends the program as a hang-up does.
  [[noreturn]] void TerminalGone();
  // An input test that found nothing and may wait: waits until something happens, unless a
  // mouse button is held.
  void Idle();
  // One read of all the terminal has sent; false when it sent nothing.
  bool ReadBytes(Clock::time_point now);
  void ApplySize();
  // Writes what changed since the last frame.
  void Flush();
  // Waits up to `milliseconds` (-1: without end) for input, a resize or a resume; a decoder
  // holding a cut-off sequence shortens the wait.
  void WaitForInput(int milliseconds);
  bool ButtonHeld() const { return input_->Queue().ArrivedButtons() != 0; }

  std::optional<Terminfo> terminfo_;
  std::optional<FrameWriter> writer_;
  std::optional<DecodedInput> input_;
  std::array<char, 16384> buffer_{};
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  MouseReports mouse_ = MouseReports::None;
  bool mouseEnabled_ = false;
  int textMode_ = 3;
  TerminalSequences sequences_;
  // What giving the terminal back sets, and what taking it again after a stop does.
  struct termios saved_ {
  }, program_{};
  IdleRule idle_;
  pid_t group_ = 0;
  Clock::time_point lastForegroundCheck_{};
  Clock::time_point lastLook_{};  // when the terminal was last looked at for input
  bool inputReady_ = false;       // the last wait ended with input to read
  bool stopped_ = false;
  bool gone_ = false;  // the terminal takes no more output
  bool asked_ = false, keyboardPushed_ = false;
  std::string repeatProbe_;  // empty where the entry has no rep
  bool repeating_ = false;
};

bool TerminalBackend::Start(std::string& error) {
  // Only the character type: number formats and the rest stay as the program had them.
  std::setlocale(LC_CTYPE, "");
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  group_ = getpgrp();
  if (!terminal_signals::Install()) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }

  // Until the restore is armed, a Ctrl-C or a hang-up waits.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&ending, sig);
  sigprocmask(SIG_BLOCK, &ending, &before);
  struct Unblock {
    sigset_t* mask;
    ~Unblock() { sigprocmask(SIG_SETMASK, mask, nullptr); }
  } unblock{&before};

  if (!ReadCapabilities(error) || !EnterModes(error)) {
    terminfo_.reset();
    terminal_signals::Uninstall();
    return false;
  }
  TakeScreen();
  if (keyboard_protocol::Wanted()) AskTerminal();
  return true;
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
  if (profile.repeat) repeatProbe_ = repeat_probe::Query(profile);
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
  gone_ = !WriteOut(sequences_.start);
}

void TerminalBackend::AskTerminal() {
  WriteOut(repeatProbe_ + std::string(keyboard_protocol::kQuery));
  const Clock::time_point deadline = Clock::now() + keyboard_protocol::kAnswerWait;
  while (!input_->Answers().deviceAttributes) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if ((in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    ReadBytes(Clock::now());
    // Started in the background: the answer is read once the program has the terminal.
    if (!terminal_signals::Taken()) break;
  }
  asked_ = true;
  TakeUpAnswers();
}

void TerminalBackend::TakeUpAnswers() {
  if (!asked_) return;
  TakeUpKeyboardProtocol();
  if (!repeating_ && !repeatProbe_.empty() && repeat_probe::Repeated(input_->Answers())) {
    repeating_ = true;
    writer_->SetRepeat(true);
  }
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
  WriteOut(std::string(keyboard_protocol::kPush));
}

void TerminalBackend::Stop() {
  if (stopped_) return;
  stopped_ = true;
  Flush();
  terminal_signals::Restore();
  terminal_signals::Uninstall();
  terminfo_.reset();
}

void TerminalBackend::Flush() {
  // While the shell has the terminal (the program runs on in the background) nothing is drawn.
  if (presented_ == nullptr || !writer_ || gone_ || !terminal_signals::Taken()) return;
  std::string bytes = writer_->Frame(*presented_);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  if (bytes.empty()) return;
  ++statistics.frames;
  statistics.bytes += static_cast<long>(bytes.size());
  if (WriteOut(bytes)) return;
  if (!stopped_) TerminalGone();
  gone_ = true;
}

void TerminalBackend::TerminalGone() {
  gone_ = true;
  EndProgram(1, std::string(program_invocation_short_name) + ": the terminal has gone away");
}

void TerminalBackend::WaitForInput(int milliseconds) {
  const bool taken = terminal_signals::Taken();
  int wait = ShorterWait(milliseconds, input_->WaitLimitMs(Clock::now()));
  // In the background nothing tells the program that it is in the foreground again.
  if (!taken) wait = ShorterWait(wait, kForegroundCheckMs);
  terminal_signals::AtWakePoint(3);
  pollfd descriptors[2] = {{terminal_signals::WakeDescriptor(), POLLIN, 0},
                           {STDIN_FILENO, POLLIN, 0}};
  if (::poll(descriptors, taken ? 2 : 1, wait) < 0 && errno != EINTR) {
    EndProgram(1, std::string(program_invocation_short_name) +
                      ": cannot wait for input: " + std::strerror(errno));
  }
  // A terminal that has gone away (with the hang-up signal ignored) never sends a key again:
  // waiting on it would spin.
  if (taken && (descriptors[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) TerminalGone();
  inputReady_ = taken && (descriptors[1].revents & POLLIN) != 0;
  lastLook_ = {};
}

void TerminalBackend::ApplySize() {
  const auto [columns, rows] = TerminalSize();
  writer_->Resize(columns, rows);
  // Keys and clicks meant for a screen the user cannot see are not acted on.
  input_->SetDropping(writer_->TooSmall());
}

bool TerminalBackend::ReadBytes(Clock::time_point now) {
  bool any = false;
  for (;;) {
    // A wait that just ended on input has looked already.
    if (!inputReady_) {
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const int ready = ::poll(&in, 1, 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (in.revents & POLLIN) == 0) return any;
    }
    inputReady_ = false;
    // A read in the background fails with EIO instead of stopping the program with SIGTTIN.
    sigset_t input, before;
    sigemptyset(&input);
    sigaddset(&input, SIGTTIN);
    sigprocmask(SIG_BLOCK, &input, &before);
    const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    const int readError = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (n < 0 && (readError == EINTR || readError == EAGAIN)) continue;
    if (n < 0 && readError == EIO && Background()) {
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
}

bool TerminalBackend::FollowJobControl(bool continued, Clock::time_point now) {
  const bool taken = terminal_signals::Taken();
  if (taken && !continued) return false;
  if (!continued && now - lastForegroundCheck_ < kForegroundCheck) return false;
  lastForegroundCheck_ = now;
  if (Background()) {
    // Continued in the background (bg), or stopped by SIGSTOP and continued there.
    terminal_signals::Released();
    return false;
  }
  // The shell has set its own line settings and written over the screen meanwhile.
  if (!terminal_signals::Retake()) TerminalGone();
  writer_->Invalidate();
  return true;
}

bool TerminalBackend::ReadAvailable(Clock::time_point now) {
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
  if (terminal_signals::Taken() && now - lastLook_ >= kLookInterval) {
    lastLook_ = now;
    if (ReadBytes(now)) {
      any = true;
      TakeUpAnswers();
    }
  }
  inputReady_ = false;
  if (input_->Expire(now)) any = true;
  if (any) idle_.Activity();
  // A resize repaints at once, even while the program is busy.
  if (any && input_->Queue().Empty()) Flush();
  return any;
}

void TerminalBackend::Idle() {
  // A held mouse button acts on every poll: no poll waits while one is held.
  if (ButtonHeld()) return;
  ++statistics.idleWaits;
  WaitForInput(-1);
  const Clock::time_point end = Clock::now();
  idle_.Waited(end);
  ReadAvailable(end);
}

std::optional<KeyEvent> TerminalBackend::PollKey() {
  const Clock::time_point start = Clock::now();
  if (input_->Queue().Empty() && !ReadAvailable(start)) {
    Flush();
    if (idle_.MayWait(start)) Idle();
  }
  return input_->Queue().TakeKey();
}

KeyEvent TerminalBackend::WaitKey() {
  for (;;) {
    if (auto key = input_->Queue().TakeFirstKey()) return *key;
    if (ReadAvailable(Clock::now())) continue;
    Flush();
    WaitForInput(-1);
  }
}

MouseState TerminalBackend::PollMouse() {
  // Reports are asked for only once the program polls the mouse: a keyboard-only program
  // leaves the terminal's own mouse selection alone.
  if (mouse_ != MouseReports::None && !mouseEnabled_) {
    mouseEnabled_ = true;
    input_->SetMouseReporting(true);
    if (terminal_signals::Taken()) WriteOut(sequences_.mouseOn);
    terminal_signals::Arm(saved_, sequences_.reset, program_,
                          sequences_.reenter + sequences_.mouseOn);
  }
  const Clock::time_point start = Clock::now();
  if (input_->Queue().Empty() && !ReadAvailable(start)) {
    Flush();
    if (idle_.MayWait(start)) Idle();
  }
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
  UseBackend(backend);
  const auto giveBack = [&] {
    backend.Stop();
    DetachBackend(backend);
  };
  int exitCode = 0;
  try {
    exitCode = body();
  } catch (...) {
    // Before the exception goes on: where nothing catches it, nothing unwinds to here.
    giveBack();
    throw;
  }
  giveBack();
  return exitCode;
}

}  // namespace pulldown::console
