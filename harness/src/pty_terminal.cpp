/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal on the master side.
 * Bytes read from the master are appended to output_, and the rest follows from it: libvterm is
 * fed from it to build the screen, and the modes are scanned from it anew at each question. Screen
 * and mode queries therefore show only what an earlier read took in, so a caller waits or settles
 * before looking. Keys and mouse reports go out through Write, which starts a new step. The
 * program's end is reaped once and kept in status_.
 */
#include "pulldown_harness/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "pulldown/console/cp437.h"
#include "pulldown/console/pc_palette.h"
#include "pulldown/console/screen.h"
#include "pulldown_harness/terminal_modes.h"
#include "pulldown_testing/screen_text.h"
#include "terminfo_entry.h"

extern char** environ;

namespace pulldown::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Matches by prefix. A name with its "=" stands for that variable alone, so "TERM=" leaves
// TERMINFO in place, while LC_, PULLDOWN_ and ALACRITTY_ take in whole families.
bool Replaced(std::string_view entry) {
  static constexpr std::string_view kReplaced[] = {
      "TERM=",  "LANG=", "NO_COLOR=", "COLORTERM=", "COLUMNS=",
      "LINES=", "STY=",  "TMUX=",     "ALACRITTY_"};
  if (entry.starts_with("LC_") || entry.starts_with("PULLDOWN_")) return true;
  for (std::string_view name : kReplaced)
    if (entry.starts_with(name)) return true;
  return false;
}

// The order matters: the defaults come before the caller's settings, each of which first erases
// the entry of its name. A TERM among the options thus replaces xterm-256color instead of standing
// beside it, and a name without a value is only erased.
std::vector<std::string> Environment(const TerminalOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!Replaced(*entry)) entries.emplace_back(*entry);
  entries.emplace_back("TERM=xterm-256color");
  entries.emplace_back("LANG=C.UTF-8");
  for (const auto& [name, value] : options.environment) {
    const std::string prefix = name + "=";
    // The "=" in the prefix keeps LANG from erasing LANGUAGE as well.
    std::erase_if(entries, [&prefix](const std::string& e) { return e.starts_with(prefix); });
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// The PC colour a terminal colour index shows: red and blue swap places.
int PcColour(int index) {
  // Bits 0 and 2 change places, bits 1 and 3 stay: terminal red 1 becomes PC 4, yellow 3 becomes
  // 6, and bright blue 12 becomes 9.
  return (index & 8) | ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2);
}

// libvterm keeps every cell of its screen: a terminal of 65 535 x 65 535 is emulated as its
// top-left corner, enough for the 80 x 25 read back.
int EmulatedRows(int rows) {
  return std::clamp(rows, 1, 100);
}
int EmulatedColumns(int columns) {
  return std::clamp(columns, 1, 300);
}

std::string Csi(std::string_view body) {
  return "\x1b[" + std::string(body);
}

}  // namespace

// Owns the libvterm instance; screen and state belong to it and go with vterm_free. The descriptor
// is only borrowed from PtyTerminal. The output callback keeps this object's address, so the
// object must stay where it was made, which the unique_ptr that holds it ensures.
struct PtyTerminal::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  int master = -1;
  bool answers = true;

  Emulator(int rows, int columns, int masterFd, bool answersQueries)
      : master(masterFd), answers(answersQueries) {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    // A real terminal answers queries (device attributes, cursor position) on the same line.
    vterm_output_set_callback(
        vt,
        [](const char* s, size_t len, void* user) {
          // A terminal that answers nothing is still emulated in full; only libvterm's replies are
          // dropped here.
          if (!static_cast<Emulator*>(user)->answers) return;
          const int fd = static_cast<Emulator*>(user)->master;
          while (len > 0) {
            const ssize_t n = ::write(fd, s, len);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            s += n;
            len -= static_cast<size_t>(n);
          }
        },
        this);
    screen = vterm_obtain_screen(vt);
    state = vterm_obtain_state(vt);
    // Gives libvterm a second buffer, without which a switch to the alternate screen would not
    // keep the main screen's contents apart.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }

  int Rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt, &rows, &columns);
    return rows;
  }
  int Columns() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt, &rows, &columns);
    return columns;
  }

  // Takes 1-based cells and turns them into libvterm's 0-based ones. A cell past the right or
  // bottom edge gives nothing, which the callers turn into a blank; column and row must be at
  // least 1, as the lower edge is not tested.
  std::optional<VTermScreenCell> Cell(int column, int row) const {
    if (row > Rows() || column > Columns()) return std::nullopt;
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  // Takes the colour by value because libvterm converts it in place.
  Rgb ToRgb(VTermColor colour) const {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
  }

  // The PC colour a cell's colour shows: a colour of the terminal's 16 by its index, any other
  // the nearest of the PC's own.
  int PcColourOf(const VTermColor& colour, bool foreground) const {
    // Defaults are tested first, since libvterm marks them by a flag on top of an indexed or RGB
    // colour. They read as light grey (7) on black (0), whatever the emulator's own default
    // colours are.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
      return foreground ? 7 : 0;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
      return PcColour(colour.indexed.idx);
    const Rgb shown = ToRgb(colour);
    int best = 0;
    long bestDistance = -1;
    for (int pc = 0; pc < 16; ++pc) {
      const Rgb& entry = console::kPcPalette[static_cast<std::size_t>(pc)];
      const long dr = entry.red - shown.red, dg = entry.green - shown.green,
                 db = entry.blue - shown.blue;
      const long distance = dr * dr + dg * dg + db * db;
      // Squared distances are enough to rank the colours. Only a strictly smaller one replaces the
      // best, so the lower PC index wins a tie; the -1 lets the first entry in.
      if (bestDistance < 0 || distance < bestDistance) best = pc, bestDistance = distance;
    }
    return best;
  }

  std::uint8_t Glyph(int column, int row) const {
    const auto cell = Cell(column, row);
    // An erased cell holds character 0 in libvterm and reads as a space, as does a cell beyond the
    // emulator.
    if (!cell || cell->chars[0] == 0) return ' ';
    return console::UnicodeToCp437(cell->chars[0]).value_or('?');
  }

  // The steps depend on their order: bold brightens the foreground before reverse swaps the two,
  // and the background is cut to three bits again because a bright foreground may have landed
  // there. Bold terminal yellow (3) on blue (4) gives 14 on 1, or 0x1E; reversed it gives 1 on 14,
  // cut to 6, or 0x61.
  std::uint8_t AttributeOf(const VTermColor& fg, const VTermColor& bg, bool bold, bool blink,
                           bool reverse) const {
    int foreground = PcColourOf(fg, true);
    int background = PcColourOf(bg, false) & 7;
    if (bold && foreground < 8) foreground += 8;
    if (reverse) std::swap(foreground, background);
    background &= 7;
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (background << 4) | (foreground & 15));
  }

  std::uint8_t Attribute(int column, int row) const {
    const auto cell = Cell(column, row);
    if (!cell) return 0x07;
    return AttributeOf(cell->fg, cell->bg, cell->attrs.bold, cell->attrs.blink,
                       cell->attrs.reverse);
  }

  // Asks libvterm's state layer for the current rendition, not a cell, so it needs no text to have
  // been written. The values pass through AttributeOf and so compare directly with Attribute.
  std::uint8_t PenAttribute() const {
    VTermValue fg{}, bg{}, bold{}, blink{}, reverse{};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
    return AttributeOf(fg.color, bg.color, bold.boolean != 0, blink.boolean != 0,
                       reverse.boolean != 0);
  }

  // Keeps the Unicode characters, unlike Glyph, and always yields the full width of the PC screen,
  // with spaces for blank cells and those a narrower terminal lacks.
  std::string RowText(int row) const {
    std::string text;
    for (int column = 1; column <= console::kColumns; ++column) {
      const auto cell = Cell(column, row);
      const char32_t ch = !cell || cell->chars[0] == 0 ? U' ' : cell->chars[0];
      text += testing::Utf8(ch);
    }
    return text;
  }
};

std::ostream& operator<<(std::ostream& out, const TerminalModes& m) {
  return out << "{alternateScreen " << m.alternateScreen << ", mouseReporting " << m.mouseReporting
             << ", sgrMouse " << m.sgrMouse << ", cursorVisible " << m.cursorVisible
             << ", applicationCursorKeys " << m.applicationCursorKeys << ", applicationKeypad "
             << m.applicationKeypad << ", autoWrap " << m.autoWrap << ", bracketedPaste "
             << m.bracketedPaste << ", keyboardPushes " << m.keyboardPushes << "}";
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& s) {
  // Tested first: a program killed at the timeout usually carries its SIGKILL too, and the timeout
  // is the reason to report.
  if (s.timedOut) return out << "still running at the timeout";
  if (s.exited) return out << "exit status " << s.code;
  if (s.signal != 0)
    return out << "killed by signal " << s.signal << " (" << strsignal(s.signal) << ")";
  return out << "not ended";
}

std::ostream& operator<<(std::ostream& out, const CursorState& cursor) {
  return out << cursor.column << "," << cursor.row << (cursor.visible ? " visible" : " hidden");
}

PtyTerminal::PtyTerminal(const std::string& program, TerminalOptions options) {
  for (const auto& [name, value] : options.environment) {
    // Checked before the pseudo-terminal is opened, so that throwing here leaves no descriptor or
    // process behind.
    const std::string missing = name == "TERM" && value ? MissingTerminfoEntry(*value) : "";
    if (!missing.empty()) throw std::runtime_error(missing);
  }
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  // Read before the fork, while no program can have changed the settings; tests compare against
  // this copy.
  tcgetattr(slave, &initialSettings_);
  answers_ = options.answers;
  ignoresRepeat_ = options.ignoresRepeat;
  emulator_ =
      std::make_unique<Emulator>(EmulatedRows(options.rows), EmulatedColumns(options.columns),
                                 master_, answers_ != TerminalOptions::Answers::Nothing);

  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  // argv and envp point into the strings of the two vectors, which must not change from here on.
  // Both are complete before the fork, so the child has no memory to allocate before execve.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = Environment(options);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    ::close(master_);
    // Starts a new session with the slave as its controlling terminal and as standard input,
    // output and error. Without that, Ctrl-C would raise no SIGINT and a hang-up no SIGHUP. Status
    // 126 marks a failed set-up, 127 a failed execve.
    if (login_tty(slave) != 0) _exit(126);
    // Only the terminal, as a shell starts a program: no descriptor of the test's leaks in.
    ::close_range(3, ~0U, 0);
    // Signal dispositions a test runner may have changed must not leak into the program.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGWINCH})
      ::signal(sig, SIG_DFL);
    // The crash tests end programs by signal: no core files in the build tree.
    struct rlimit noCore {};
    setrlimit(RLIMIT_CORE, &noCore);
    sigset_t none;
    sigemptyset(&none);
    // A blocked-signal mask survives execve, so one inherited from the test would keep signals
    // from the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(slave);
  // Non-blocking, so that ReadOutput can drain the master until EAGAIN and TryWrite can turn to
  // reading when there is no room to write.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
  // Once status_ is set the process has been reaped and its number may belong to another, so it is
  // not signalled. SIGKILL cannot be caught, so the blocking wait comes to an end and leaves no
  // zombie.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  emulator_.reset();
  if (master_ >= 0) ::close(master_);
}

void PtyTerminal::Write(std::string_view bytes) {
  // The limit is one day, in effect none; a program that ends with bytes left still stops the wait
  // at once.
  TryWrite(bytes, Milliseconds(24 * 3600 * 1000));
}

bool PtyTerminal::TryWrite(std::string_view bytes, Milliseconds timeout) {
  // The step starts before the first byte goes out, so output read below while waiting for room
  // already counts as the answer to this input.
  stepStart_ = output_.size();
  if (master_ < 0) return false;
  const auto deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // A program that has ended takes nothing more: waiting for room would only use the time.
      if (Clock::now() >= deadline || !Running()) return false;
      // The program is not reading yet; let its output drain so it can.
      ReadOutput(Milliseconds(5));
      continue;
    }
    if (n <= 0) return false;
    // The terminal may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void PtyTerminal::Type(std::string_view utf8Text) {
  Write(utf8Text);
}
void PtyTerminal::Enter() {
  Write("\r");
}
bool PtyTerminal::Disambiguating() const {
  // The protocol is tested first because Modes scans the whole output again.
  return answers_ == TerminalOptions::Answers::WithKeyboardProtocol && Modes().keyboardPushes > 0;
}

void PtyTerminal::Esc() {
  Write(Disambiguating() ? Csi("27u") : "\x1b");
}
void PtyTerminal::Tab() {
  Write("\t");
}
void PtyTerminal::ShiftTab() {
  Write(Csi("Z"));
}
void PtyTerminal::Backspace() {
  Write("\x7f");
}
void PtyTerminal::Ctrl(char letter) {
  // Setting bit 0x20 makes either case lower: 'C' and 'c' both give 'c', sent as byte 3, or as CSI
  // 99;5u, where 5 is 1 plus 4 for Ctrl. Only letters give a meaningful code.
  const char lower = static_cast<char>(letter | 0x20);
  if (Disambiguating()) return Write(Csi(std::to_string(lower) + ";5u"));
  const char code = static_cast<char>(lower - 'a' + 1);
  Write(std::string_view(&code, 1));
}
void PtyTerminal::Interrupt() {
  // In the protocol's form no byte 3 reaches the line discipline, so no SIGINT is raised and the
  // program has to act on the key itself.
  Write(Disambiguating() ? Csi("99;5u") : "\x03");
}
void PtyTerminal::Alt(char letter) {
  if (Disambiguating()) {
    // The protocol names a key by its unshifted code and adds the modifiers to 1: 'f' is sent as
    // 102;3u (Alt 2), 'F' as 102;4u (Shift 1 and Alt 2).
    const bool shifted = letter >= 'A' && letter <= 'Z';
    return Write(Csi(std::to_string(shifted ? letter | 0x20 : letter) + (shifted ? ";4u" : ";3u")));
  }
  Write(std::string("\x1b") + letter);
}

void PtyTerminal::CursorKey(char final) {
  // The mode comes from the output read so far, so the program's switch to application mode must
  // have been read before the key is sent.
  const std::string sequence =
      Modes().applicationCursorKeys ? std::string("\x1bO") + final : Csi(std::string(1, final));
  Write(sequence);
}
void PtyTerminal::Up() {
  CursorKey('A');
}
void PtyTerminal::Down() {
  CursorKey('B');
}
void PtyTerminal::Right() {
  CursorKey('C');
}
void PtyTerminal::Left() {
  CursorKey('D');
}
void PtyTerminal::Home() {
  CursorKey('H');
}
void PtyTerminal::End() {
  CursorKey('F');
}
void PtyTerminal::Insert() {
  Write(Csi("2~"));
}
void PtyTerminal::Delete() {
  Write(Csi("3~"));
}
void PtyTerminal::PageUp() {
  Write(Csi("5~"));
}
void PtyTerminal::PageDown() {
  Write(Csi("6~"));
}

void PtyTerminal::Function(int number) {
  // F1 to F4 use the ESC O form, the rest numbered sequences that skip 16 and 22: F5 is 15, F6 is
  // 17 and F11 is 23.
  static constexpr const char* kKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                          "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                          "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  if (number < 1 || number > 12) throw std::invalid_argument("no such function key");
  Write(kKeys[number - 1]);
}

void PtyTerminal::MousePress(int column, int row, MouseButton button) {
  // A left press at column 10, row 5 is sent as CSI <0;10;5M. The release differs only in its
  // final small m, and a drag adds 32 to the button. Reports go out whether or not the program has
  // switched mouse reporting on.
  Write(Csi("<" + std::to_string(static_cast<int>(button)) + ";" + std::to_string(column) + ";" +
            std::to_string(row) + "M"));
}
void PtyTerminal::MouseDrag(int column, int row, MouseButton button) {
  Write(Csi("<" + std::to_string(32 + static_cast<int>(button)) + ";" + std::to_string(column) +
            ";" + std::to_string(row) + "M"));
}
void PtyTerminal::MouseRelease(int column, int row, MouseButton button) {
  Write(Csi("<" + std::to_string(static_cast<int>(button)) + ";" + std::to_string(column) + ";" +
            std::to_string(row) + "m"));
}

// Waits for the first bytes only, then takes all that is there. Each piece is recorded, searched
// for keyboard queries and then shown to the emulator, in that order.
bool PtyTerminal::ReadOutput(Milliseconds wait) {
  if (outputClosed_) {
    // With the output closed there is nothing to poll; the short sleep keeps the waiting loops of
    // the callers from spinning.
    if (wait.count() > 0) std::this_thread::sleep_for(std::min(wait, Milliseconds(5)));
    return false;
  }
  pollfd descriptor{master_, POLLIN, 0};
  const int ready = ::poll(&descriptor, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  bool got = false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t start = output_.size();
      output_.append(buffer, static_cast<std::size_t>(n));
      AnswerKeyboardQuery(start);
      ShowEmulator();
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: every slave descriptor is closed, the program is gone.
    if (n == 0 || (n < 0 && errno != EAGAIN)) outputClosed_ = true;
    break;
  }
  return got;
}

// A query may be split between two reads, so the search goes back 3 bytes, one less than the
// query's length. It finds a query that ends in the new output but none that was complete, and
// answered, before.
void PtyTerminal::AnswerKeyboardQuery(std::size_t newOutputStart) {
  if (answers_ != TerminalOptions::Answers::WithKeyboardProtocol) return;
  constexpr std::string_view kQuery = "\x1b[?u";
  // Before the emulator sees the rest, which may hold the device attributes query after it.
  for (std::size_t at = output_.find(kQuery, newOutputStart < 3 ? 0 : newOutputStart - 3);
       at != std::string::npos; at = output_.find(kQuery, at + 1)) {
    // Scans only up to the query, so the reply tells the state at that point: a push that comes
    // later in the same read does not count.
    const int flags = ScanModes(std::string_view(output_).substr(0, at)).keyboardPushes > 0 ? 1 : 0;
    const std::string reply = Csi("?" + std::to_string(flags) + "u");
    if (::write(master_, reply.data(), reply.size()) < 0) return;
  }
}

// Where REP is ignored, ESC [ digits b is cut out: "A", CSI 5b, "B" reaches libvterm as "AB". Any
// other sequence passes through byte by byte.
void PtyTerminal::ShowEmulator() {
  const std::string_view unseen = std::string_view(output_).substr(shown_);
  std::string shown;
  std::size_t at = 0;
  while (at < unseen.size()) {
    if (ignoresRepeat_ && unseen[at] == '\x1b') {
      std::size_t end = at + 1;
      if (end < unseen.size() && unseen[end] == '[') {
        ++end;
        while (end < unseen.size() && unseen[end] >= '0' && unseen[end] <= '9') ++end;
      }
      // The sequence may go on in the next read. Stopping before its ESC leaves it unseen, and it
      // is looked at again then.
      if (end == unseen.size()) break;
      if (unseen[at + 1] == '[' && unseen[end] == 'b') {
        at = end + 1;
        continue;
      }
    }
    shown += unseen[at++];
  }
  // Counts the bytes of output_ dealt with, the dropped ones included, not the bytes passed on.
  shown_ += at;
  vterm_input_write(emulator_->vt, shown.data(), shown.size());
}

// Every arrival restarts the quiet period, so a program that never pauses runs into the timeout.
// For a true result from a running program, quiet must be shorter than timeout.
bool PtyTerminal::Settle(Milliseconds quiet, Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  while (Clock::now() < deadline) {
    if (ReadOutput(Milliseconds(10))) {
      lastOutput = Clock::now();
      continue;
    }
    if (outputClosed_) return true;
    if (Clock::now() - lastOutput >= quiet) return true;
  }
  return false;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The condition comes before the deadline, so what the last read brought is still judged, and
    // a timeout of 0 makes one check.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    ReadOutput(Milliseconds(20));
  }
}

bool PtyTerminal::WaitForText(std::string_view utf8Text, Milliseconds timeout) {
  return WaitUntil([&] { return ScreenContains(utf8Text); }, timeout);
}

std::string PtyTerminal::Golden() const {
  std::uint8_t cells[console::kCellBytes];
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      // Each cell takes two bytes, the glyph and then its attribute. Cells a smaller emulator
      // lacks come out as spaces in 0x07.
      cells[console::Screen::Offset(column, row)] = emulator_->Glyph(column, row);
      cells[console::Screen::Offset(column, row) + 1] = emulator_->Attribute(column, row);
    }
  }
  return testing::ToGolden(cells);
}

std::string PtyTerminal::RowText(int row) const {
  return emulator_->RowText(row);
}
std::uint8_t PtyTerminal::Glyph(int column, int row) const {
  return emulator_->Glyph(column, row);
}
Rgb PtyTerminal::ForegroundRgb(int column, int row) const {
  const auto cell = emulator_->Cell(column, row);
  return cell ? emulator_->ToRgb(cell->fg) : Rgb{};
}

Rgb PtyTerminal::BackgroundRgb(int column, int row) const {
  const auto cell = emulator_->Cell(column, row);
  return cell ? emulator_->ToRgb(cell->bg) : Rgb{};
}

int PtyTerminal::ForegroundIndex(int column, int row) const {
  const auto cell = emulator_->Cell(column, row);
  // The default flag is tested apart from the index, since a default colour may carry an index too
  // and must still give -1.
  if (!cell || VTERM_COLOR_IS_DEFAULT_FG(&cell->fg) || !VTERM_COLOR_IS_INDEXED(&cell->fg))
    return -1;
  return cell->fg.indexed.idx;
}

int PtyTerminal::BackgroundIndex(int column, int row) const {
  const auto cell = emulator_->Cell(column, row);
  if (!cell || VTERM_COLOR_IS_DEFAULT_BG(&cell->bg) || !VTERM_COLOR_IS_INDEXED(&cell->bg))
    return -1;
  return cell->bg.indexed.idx;
}

std::uint8_t PtyTerminal::Attribute(int column, int row) const {
  return emulator_->Attribute(column, row);
}

std::uint8_t PtyTerminal::PenAttribute() const {
  return emulator_->PenAttribute();
}

// Searches row by row, so text that wraps onto the next row is not found.
bool PtyTerminal::ScreenContains(std::string_view utf8Text) const {
  for (int row = 1; row <= std::min(emulator_->Rows(), console::kRows); ++row)
    if (RowText(row).find(utf8Text) != std::string::npos) return true;
  return false;
}

CursorState PtyTerminal::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(emulator_->state, &position);
  // The position is the emulator's, moved to 1-based; the visibility comes from the mode scan.
  return {position.col + 1, position.row + 1, Modes().cursorVisible};
}

std::pair<int, int> PtyTerminal::EmulatedSize() const {
  return {emulator_->Columns(), emulator_->Rows()};
}

TerminalModes PtyTerminal::Modes() const {
  // Scans from the first byte each time, so there is no mode state to keep in step, at a cost that
  // grows with the output.
  return ScanModes(output_);
}

std::string_view PtyTerminal::StepOutput() const {
  return std::string_view(output_).substr(stepStart_);
}

void PtyTerminal::Resize(int columns, int rows) {
  if (master_ < 0) return;
  // The emulator gets the clamped size and the pseudo-terminal the one asked for; the second call
  // also starts the new step.
  vterm_set_size(emulator_->vt, EmulatedRows(rows), EmulatedColumns(columns));
  ResizePseudoTerminal(columns, rows);
}

void PtyTerminal::ResizePseudoTerminal(int columns, int rows) {
  if (master_ < 0) return;
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  stepStart_ = output_.size();
  // The kernel sends SIGWINCH only when the size really changes.
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int signal) {
  stepStart_ = output_.size();
  if (pid_ > 0 && !status_) ::kill(pid_, signal);
}

void PtyTerminal::HangUp() {
  if (master_ < 0) return;
  ::close(master_);
  master_ = -1;
  // Keeps ReadOutput from feeding the emulator again. That matters because the emulator still
  // holds the old descriptor number and would write its answers there; the -1 in master_ turns
  // later writes and resizes away.
  outputClosed_ = true;
}

// The only place that first sets status_, and it does so once. Without blocking, waitpid returns 0
// while the program runs and nothing changes. Stops are not asked for, so a stopped program counts
// as running.
void PtyTerminal::Reap(bool block) {
  if (status_ || pid_ <= 0) return;
  int raw = 0;
  pid_t done;
  do {
    done = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return;
  ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  status_ = status;
}

bool PtyTerminal::Running() {
  Reap(false);
  return !status_;
}

// Linux reports the slave's settings through the master. After a hang-up the result is all zero.
struct termios PtyTerminal::LineSettings() const {
  struct termios settings {};
  if (master_ < 0) return settings;
  tcgetattr(master_, &settings);
  return settings;
}

ExitStatus PtyTerminal::WaitForExit(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      Reap(true);
      // The kept status is marked as well, so a later call reports the timeout again.
      ExitStatus status = *status_;
      status.timedOut = true;
      status_ = status;
      return status;
    }
    // Reading goes on during the wait, since a program stuck on a full output queue could never
    // end.
    ReadOutput(Milliseconds(10));
  }
  // Whatever the program wrote before it ended.
  while (ReadOutput(Milliseconds(20))) {
  }
  return *status_;
}

void PtyTerminal::SetLineSettings(const struct termios& settings) {
  if (master_ >= 0) tcsetattr(master_, TCSANOW, &settings);
}

void PtyTerminal::ShellWrites(std::string_view bytes) {
  if (master_ < 0) return;
  // O_NOCTTY keeps the terminal from becoming the test's own controlling terminal. What is written
  // comes back through the master and joins output_ like the program's own output.
  const int slave = ::open(ptsname(master_), O_WRONLY | O_NOCTTY);
  if (slave < 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(slave, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(slave);
}

namespace {

// The first fields of /proc/<pid>/syscall: the call the process sits in and its first argument.
char ProcessState(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Reads the state letter from /proc/PID/stat, two places after the closing parenthesis of the
  // name. The last parenthesis is sought because a name may hold some itself: "42 (a) b) T" gives
  // T. An unreadable file gives '?'.
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

}  // namespace

std::pair<long, long> CurrentCall(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string argument;
  // A running process has the word "running" here, which fails to parse as a number. The argument
  // is hexadecimal: "1 0x1" gives 1, 1.
  if (!(file >> number >> argument)) return {-1, -1};
  return {number, std::stol(argument, nullptr, 16)};
}

bool PtyTerminal::StopReadingUntilBlocked(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int blockedSamples = 0;
  while (Clock::now() < deadline && Running()) {
    const auto [call, descriptor] = CurrentCall(pid_);
    // In a write, or waiting for room to write in (poll or ppoll on a full output queue).
    int unread = 0;
    // A program also polls while it idles for input, so the call alone proves nothing; at least
    // 1024 unread bytes at the master must go with it.
    const bool waiting = (call == SYS_poll || call == SYS_ppoll) &&
                         ioctl(master_, FIONREAD, &unread) == 0 && unread >= 1024;
    const bool writing = call == SYS_write && descriptor == STDOUT_FILENO;
    // One sample may catch a write that is about to finish. Five in a row, 20 ms apart, are
    // needed, and a single miss starts the count again.
    blockedSamples = writing || waiting ? blockedSamples + 1 : 0;
    if (blockedSamples >= 5) return true;
    std::this_thread::sleep_for(Milliseconds(20));
  }
  return false;
}

std::optional<ExitStatus> PtyTerminal::WaitForExitUnread(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    // Sleeps instead of reading, so the output stays queued and a later read can still fetch it.
    std::this_thread::sleep_for(Milliseconds(5));
  }
  return status_;
}

bool PtyTerminal::WaitUntilStopped(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline && Running()) {
    // The state comes from /proc because Reap does not ask waitpid about stops. Output is read
    // between the looks, so a full queue cannot hold the program up on its way to stopping.
    if (ProcessState(pid_) == 'T') return true;
    ReadOutput(Milliseconds(10));
  }
  return false;
}

// Compares field by field rather than the whole struct, whose padding may differ between equal
// settings.
bool SameLineSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace pulldown::e2e
