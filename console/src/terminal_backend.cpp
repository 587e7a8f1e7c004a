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

#include "decoded_input.h"
#include "failed_allocation.h"
#include "frame_writer.h"
#include "idle_backoff.h"
#include "pulldown/console/console.h"
#include "pulldown/console/terminal.h"
#include "terminal_signals.h"
#include "terminal_startup.h"
#include "terminfo.h"

namespace pulldown::console {
namespace {

using Clock = DecodedInput::Clock;

TerminalStatistics statistics;

void WriteOut(const std::string& bytes) {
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
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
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
  // The program's line settings.
  void EnterModes();
  // The alternate screen and keypad mode, and the restore armed for every way out.
  void TakeScreen();

  // Reads everything the terminal has sent, without waiting; true when anything came.
  bool ReadAvailable();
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
  bool mousePolledIdle_ = false;  // the last mouse poll found nothing to do
  IdleBackoff backoff_;
  bool stopped_ = false;
};

bool TerminalBackend::Start(std::string& error) {
  // Only the character type: number formats and the rest stay as the program had them.
  std::setlocale(LC_CTYPE, "");
  tcgetattr(STDIN_FILENO, &saved_);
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

  if (!ReadCapabilities(error)) {
    terminfo_.reset();
    terminal_signals::Uninstall();
    return false;
  }
  EnterModes();
  TakeScreen();
  return true;
}

bool TerminalBackend::ReadCapabilities(std::string& error) {
  auto loaded = Terminfo::Load(STDOUT_FILENO, error);
  if (!loaded) return false;
  terminfo_.emplace(std::move(*loaded));
  if (terminfo_->String("cup").empty()) {
    const char* term = std::getenv("TERM");
    error = "the terminal type '" + std::string(term != nullptr ? term : "") +
            "' cannot place the cursor (set TERM to the name of your terminal)";
    return false;
  }
  if (!TakesAnsiCursorAddressing(*terminfo_)) {
    const char* term = std::getenv("TERM");
    error = "the terminal type '" + std::string(term != nullptr ? term : "") +
            "' does not take ANSI cursor addressing (set TERM to the name of your terminal)";
    return false;
  }
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  textMode_ = ReadTextMode(*terminfo_);
  const auto [columns, rows] = TerminalSize();
  writer_.emplace(ReadProfile(*terminfo_, textMode_, utf8), columns, rows);
  input_.emplace(ReadKeyStrings(*terminfo_));
  input_->SetDropping(writer_->TooSmall());
  mouse_ = ReadMouseReports(*terminfo_);
  sequences_ = ReadSequences(*terminfo_, mouse_);
  return true;
}

void TerminalBackend::EnterModes() {
  program_ = ProgramModes(saved_);
  tcsetattr(STDIN_FILENO, TCSANOW, &program_);
}

void TerminalBackend::TakeScreen() {
  WriteOut(sequences_.start);
  terminal_signals::Arm(saved_, sequences_.reset, program_, sequences_.reenter);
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
  if (presented_ == nullptr || !writer_) return;
  std::string bytes = writer_->Frame(*presented_);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  if (bytes.empty()) return;
  ++statistics.frames;
  statistics.bytes += static_cast<long>(bytes.size());
  WriteOut(bytes);
}

void TerminalBackend::WaitForInput(int milliseconds) {
  const int wait = ShorterWait(milliseconds, input_->WaitLimitMs(Clock::now()));
  pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0},
                           {terminal_signals::WakeDescriptor(), POLLIN, 0}};
  ::poll(descriptors, 2, wait);
  // A terminal that has gone away (with the hang-up signal ignored) never sends a key again:
  // waiting on it would spin.
  if ((descriptors[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    EndProgram(1, std::string(program_invocation_short_name) + ": the terminal has gone away");
  }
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
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0 || (in.revents & POLLIN) == 0) return any;
    const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return any;
    input_->Feed(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), now);
    any = true;
    if (static_cast<std::size_t>(n) < buffer_.size()) return any;
  }
}

bool TerminalBackend::ReadAvailable() {
  bool any = false;
  if (terminal_signals::TakeResize()) {
    ApplySize();
    any = true;
  }
  if (terminal_signals::TakeResume()) {
    writer_->Invalidate();
    any = true;
  }
  const Clock::time_point now = Clock::now();
  if (ReadBytes(now)) any = true;
  if (input_->Expire(now)) any = true;
  if (any) backoff_.Activity();
  // A resize repaints at once, even while the program is busy.
  if (any && input_->Queue().Empty()) Flush();
  return any;
}

std::optional<KeyEvent> TerminalBackend::PollKey() {
  mousePolledIdle_ = false;
  if (input_->Queue().Empty() && !ReadAvailable()) {
    Flush();
    ++statistics.idleWaits;
    WaitForInput(backoff_.NextWaitMs(ButtonHeld()));
    ReadAvailable();
  }
  return input_->Queue().TakeKey();
}

KeyEvent TerminalBackend::WaitKey() {
  mousePolledIdle_ = false;
  for (;;) {
    if (auto key = input_->Queue().TakeFirstKey()) return *key;
    if (ReadAvailable()) continue;
    Flush();
    WaitForInput(-1);
  }
}

MouseState TerminalBackend::PollMouse() {
  // Reports are asked for only once the program polls the mouse: a keyboard-only program
  // leaves the terminal's own mouse selection alone.
  if (mouse_ != MouseReports::None && !mouseEnabled_) {
    mouseEnabled_ = true;
    WriteOut(sequences_.mouseOn);
    terminal_signals::Arm(saved_, sequences_.reset, program_,
                          sequences_.reenter + sequences_.mouseOn);
  }
  if (input_->Queue().Empty() && !ReadAvailable()) {
    Flush();
    // A loop that polls only the mouse idles here instead.
    if (mousePolledIdle_) {
      ++statistics.idleWaits;
      WaitForInput(backoff_.NextWaitMs(ButtonHeld()));
      ReadAvailable();
    }
  }
  mousePolledIdle_ = input_->Queue().Empty();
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
  int exitCode = 0;
  try {
    exitCode = body();
  } catch (...) {
    backend.Stop();
    throw;
  }
  backend.Stop();
  return exitCode;
}

}  // namespace pulldown::console
