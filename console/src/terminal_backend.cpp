// The terminal backend: ncursesw for terminfo, modes and decoding input; frames written by our
// own frame writer. This is the only file that includes <curses.h>, whose macros (move, clear,
// scroll, timeout ...) collide with ordinary C++ names.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "frame_writer.h"
#include "idle_backoff.h"
#include "key_mapping.h"
#include "mouse_report.h"
#include "pulldown/console/console.h"
#include "pulldown/console/input_queue.h"
#include "pulldown/console/terminal.h"
#include "terminal_signals.h"

namespace pulldown::console {
namespace {

TerminalStatistics statistics;

// A terminfo string without its padding ($<5>), or empty when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

std::string WithParameter(const std::string& capability, int value) {
  if (capability.empty()) return {};
  const char* result = tiparm(capability.c_str(), value);
  return result == nullptr ? std::string() : std::string(result);
}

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

std::pair<int, int> TerminalSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {kColumns, kRows};
  return {size.ws_col, size.ws_row};
}

std::optional<TerminalKey> NamedKey(int code) {
  switch (code) {
    case KEY_UP:
      return TerminalKey::Up;
    case KEY_DOWN:
      return TerminalKey::Down;
    case KEY_LEFT:
      return TerminalKey::Left;
    case KEY_RIGHT:
      return TerminalKey::Right;
    case KEY_HOME:
    case KEY_A1:
      return TerminalKey::Home;
    case KEY_END:
    case KEY_C1:
      return TerminalKey::End;
    case KEY_PPAGE:
    case KEY_A3:
      return TerminalKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return TerminalKey::PageDown;
    case KEY_IC:
      return TerminalKey::Insert;
    case KEY_DC:
      return TerminalKey::Delete;
    case KEY_BTAB:
      return TerminalKey::ShiftTab;
    case KEY_BACKSPACE:
      return TerminalKey::Backspace;
    case KEY_ENTER:
      return TerminalKey::Enter;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12))
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + code - KEY_F(1));
  return std::nullopt;
}

class TerminalBackend final : public Backend {
 public:
  // Starts ncurses and takes the terminal; on failure the reason, and nothing is changed.
  bool Start(std::string& error);
  // Shows the last frame and gives the terminal back.
  void Stop();

  void Present(const Screen& screen) override { presented_ = &screen; }
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return hasMouse_; }
  MouseState PollMouse() override;
  int TextMode() const override { return textMode_; }
  void Bell() override { bellPending_ = true; }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // Reads everything the terminal has sent, without waiting; true when anything came.
  bool ReadAvailable();
  void Character(wint_t ch);
  void KeyCode(wint_t code);
  void ReadMouseReport();
  // Writes what changed since the last frame.
  void Flush();
  // Waits up to `milliseconds` (-1: without end) for input, a resize or a resume.
  void WaitForInput(int milliseconds);
  bool ButtonHeld() const { return queue_.ArrivedButtons() != 0; }

  SCREEN* screen_ = nullptr;
  WINDOW* input_ = nullptr;  // read through, never drawn into: ncurses then never writes
  std::optional<FrameWriter> writer_;
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  bool hasMouse_ = false;
  bool sgrMouse_ = false;
  bool mouseEnabled_ = false;
  std::string mouseOn_;
  // What giving the terminal back writes and sets, and what taking it again after a stop does.
  struct termios saved_ {
  }, program_{};
  std::string reset_, reenter_;
  int textMode_ = 3;
  InputQueue queue_;
  bool mousePolledIdle_ = false;  // the last mouse poll found nothing to do
  IdleBackoff backoff_;
  bool stopped_ = false;
};

bool TerminalBackend::Start(std::string& error) {
  // Only the character type: number formats and the rest stay as the program had them.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  struct termios saved {};
  tcgetattr(STDIN_FILENO, &saved);
  terminal_signals::Install();

  // Until the restore is armed, a Ctrl-C or a hang-up waits.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&ending, sig);
  sigprocmask(SIG_BLOCK, &ending, &before);
  struct Unblock {
    sigset_t* mask;
    ~Unblock() { sigprocmask(SIG_SETMASK, mask, nullptr); }
  } unblock{&before};

  const std::string term = std::getenv("TERM") != nullptr ? std::getenv("TERM") : "";
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    terminal_signals::Uninstall();
    error = "cannot use the terminal type '" + term + "' (set TERM to the name of your terminal)";
    return false;
  }
  set_term(screen_);
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen_);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    terminal_signals::Uninstall();
    error = "the terminal type '" + term +
            "' cannot place the cursor (set TERM to the name of your terminal)";
    return false;
  }
  cbreak();
  noecho();
  nonl();
  {
    // Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O are keys here, not flow control or literal-next;
    // Ctrl-C stays the break key.
    struct termios modes {};
    tcgetattr(STDIN_FILENO, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  input_ = newwin(1, 1, 0, 0);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  leaveok(input_, TRUE);
  // Mouse reports are decoded here (mouse_report.h), so ncurses' mouse stays off and only
  // recognises the reports' prefix as KEY_MOUSE.
  const std::string mousePrefix = Capability("kmous");
  hasMouse_ = mousePrefix == "\x1b[<" || mousePrefix == "\x1b[M";
  sgrMouse_ = mousePrefix == "\x1b[<";
  // ncurses clears the screen once here; after this it writes nothing of its own.
  refresh();
  wrefresh(input_);
  std::fflush(stdout);

  const int colours = tigetnum("colors");
  const char* noColour = std::getenv("NO_COLOR");
  textMode_ = colours < 8 ? 7 : (noColour != nullptr && noColour[0] != '\0') ? 2 : 3;

  TerminalProfile profile;
  profile.colours = textMode_ != 3  ? TerminalProfile::Colours::None
                    : colours >= 16 ? TerminalProfile::Colours::Sixteen
                                    : TerminalProfile::Colours::Eight;
  const std::string lineDrawingOn = Capability("smacs"), lineDrawingOff = Capability("rmacs");
  profile.glyphs =
      utf8 ? GlyphEncoding::Utf8()
           : GlyphEncoding::LineDrawing(lineDrawingOn.empty() ? std::string() : Capability("acsc"));
  profile.lineDrawingOn = lineDrawingOn;
  profile.lineDrawingOff = lineDrawingOff;
  profile.bottomRightSafe = Flag("xenl") || !Flag("am");
  profile.autoWrapOff = Capability("rmam");
  profile.autoWrapOn = Capability("smam");
  profile.backgroundColourErase = Flag("bce");
  profile.hideCursor = Capability("civis");
  profile.showCursor = Capability("cnorm");
  const std::string cursorStyle = Capability("Ss");
  profile.underlineCursor = WithParameter(cursorStyle, 3);
  const auto [columns, rows] = TerminalSize();
  resize_term(rows, columns);
  writer_.emplace(profile, columns, rows);

  std::string mouseOff;
  if (hasMouse_) {
    // Presses, releases, and motion while a button is held: drags.
    mouseOn_ = sgrMouse_ ? "\x1b[?1000h\x1b[?1002h\x1b[?1006h" : "\x1b[?1000h\x1b[?1002h";
    mouseOff = sgrMouse_ ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l" : "\x1b[?1002l\x1b[?1000l";
  }
  const std::string enterScreen = Capability("smcup"), leaveScreen = Capability("rmcup");
  reset_ = Capability("sgr0");
  if (reset_.empty()) reset_ = "\x1b[m";
  reset_ += lineDrawingOff + mouseOff + WithParameter(cursorStyle, 0) + Capability("cnorm") +
            Capability("rmkx");
  // Without an alternate screen, the shell goes on below what the program left.
  reset_ += leaveScreen.empty() ? "\x1b[999;1H\r\n" : leaveScreen;
  reenter_ = enterScreen + Capability("smkx") + Capability("enacs");
  saved_ = saved;
  tcgetattr(STDIN_FILENO, &program_);
  terminal_signals::Arm(saved_, reset_, program_, reenter_);
  return true;
}

void TerminalBackend::Stop() {
  if (stopped_) return;
  stopped_ = true;
  Flush();
  // ncurses puts its own tty modes back; the reset sequence and the saved settings then give
  // back everything else, whatever ncurses believes the screen holds.
  endwin();
  terminal_signals::Restore();
  delwin(input_);
  delscreen(screen_);
  terminal_signals::Uninstall();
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
  pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0},
                           {terminal_signals::WakeDescriptor(), POLLIN, 0}};
  ::poll(descriptors, 2, milliseconds);
  // A terminal that has gone away (with the hang-up signal ignored) never sends a key again:
  // waiting on it would spin.
  if ((descriptors[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    EndProgram(1, std::string(program_invocation_short_name) + ": the terminal has gone away");
  }
}

bool TerminalBackend::ReadAvailable() {
  bool any = false;
  if (terminal_signals::TakeResize()) {
    const auto [columns, rows] = TerminalSize();
    resize_term(rows, columns);
    writer_->Resize(columns, rows);
    any = true;
  }
  if (terminal_signals::TakeResume()) {
    writer_->Invalidate();
    any = true;
  }
  for (;;) {
    wint_t ch = 0;
    const int result = wget_wch(input_, &ch);
    if (result == ERR) break;
    any = true;
    if (result == KEY_CODE_YES) {
      KeyCode(ch);
    } else {
      Character(ch);
    }
  }
  if (any) backoff_.Activity();
  // A resize repaints at once, even while the program is busy.
  if (any && writer_ && queue_.Empty()) Flush();
  return any;
}

void TerminalBackend::Character(wint_t ch) {
  if (ch == 27) {
    // ncurses has waited for the rest of an escape sequence already: what follows at once
    // was typed together with Esc.
    wint_t next = 0;
    const int result = wget_wch(input_, &next);
    if (result == OK) {
      if (auto alt = MapAltCharacter(next)) {
        queue_.Push(*alt);
        return;
      }
    }
    queue_.Push(KeyEvent{false, 27});
    if (result == KEY_CODE_YES) KeyCode(next);
    if (result == OK) Character(next);
    return;
  }
  if (auto key = MapTypedCharacter(static_cast<char32_t>(ch))) queue_.Push(*key);
}

void TerminalBackend::KeyCode(wint_t code) {
  if (code == KEY_MOUSE) {
    ReadMouseReport();
    return;
  }
  if (auto named = NamedKey(static_cast<int>(code))) queue_.Push(MapTerminalKey(*named));
}

void TerminalBackend::ReadMouseReport() {
  // The rest of the report follows at once; ncurses has only recognised its prefix.
  const auto next = [&]() -> std::optional<wint_t> {
    wint_t ch = 0;
    if (wget_wch(input_, &ch) != OK) return std::nullopt;
    return ch;
  };
  std::optional<MouseReport> report;
  if (sgrMouse_) {
    std::string parameters;
    while (parameters.size() < 24) {
      const auto ch = next();
      if (!ch) return;
      if (*ch == 'M' || *ch == 'm') {
        report = DecodeSgrMouse(parameters, static_cast<char>(*ch));
        break;
      }
      if ((*ch < '0' || *ch > '9') && *ch != ';') return;
      parameters += static_cast<char>(*ch);
    }
  } else {
    unsigned char bytes[3];
    for (unsigned char& byte : bytes) {
      const auto ch = next();
      if (!ch || *ch > 255) return;
      byte = static_cast<unsigned char>(*ch);
    }
    report = DecodeX10Mouse(bytes[0], bytes[1], bytes[2]);
  }
  if (!report) return;
  const int column = report->column > kColumns ? kColumns : report->column;
  const int row = report->row > kRows ? kRows : report->row;
  queue_.Push(MouseAtCell(column, row, ButtonsAfter(queue_.ArrivedButtons(), *report)));
}

std::optional<KeyEvent> TerminalBackend::PollKey() {
  mousePolledIdle_ = false;
  if (queue_.Empty() && !ReadAvailable()) {
    Flush();
    ++statistics.idleWaits;
    WaitForInput(backoff_.NextWaitMs(ButtonHeld()));
    ReadAvailable();
  }
  return queue_.TakeKey();
}

KeyEvent TerminalBackend::WaitKey() {
  mousePolledIdle_ = false;
  for (;;) {
    if (auto key = queue_.TakeFirstKey()) return *key;
    if (ReadAvailable()) continue;
    Flush();
    WaitForInput(-1);
  }
}

MouseState TerminalBackend::PollMouse() {
  // Reports are asked for only once the program polls the mouse: a keyboard-only program
  // leaves the terminal's own mouse selection alone.
  if (hasMouse_ && !mouseEnabled_) {
    mouseEnabled_ = true;
    WriteOut(mouseOn_);
    terminal_signals::Arm(saved_, reset_, program_, reenter_ + mouseOn_);
  }
  if (queue_.Empty() && !ReadAvailable()) {
    Flush();
    // A loop that polls only the mouse idles here instead.
    if (mousePolledIdle_) {
      ++statistics.idleWaits;
      WaitForInput(backoff_.NextWaitMs(ButtonHeld()));
      ReadAvailable();
    }
  }
  mousePolledIdle_ = queue_.Empty();
  return queue_.TakeMouse();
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
