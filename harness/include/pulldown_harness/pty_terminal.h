#pragma once

// A program run in a pseudo-terminal, with libvterm standing in for the terminal emulator.
//
// PtyTerminal starts a binary on the slave side of a new pseudo-terminal (80 x 25,
// TERM=xterm-256color, LANG=C.UTF-8 unless told otherwise), writes input the way a terminal
// writes it (keys, SGR mouse reports, Ctrl-C), feeds everything the program writes to libvterm,
// and reads the emulated screen back as code page 437 glyphs and PC attributes in the golden
// format of pulldown_testing/screen_text.h, so the same golden can judge a headless run and a
// real one. It also tracks the terminal modes the program switched (alternate screen, mouse
// reporting, cursor visibility, ...) from the output stream and reports how the program ended.
//
// Nothing here sleeps for a fixed time: every wait reads output until a condition holds, the
// output has been quiet for a while, or a timeout passes. Timeouts are generous; tests should
// assert on what they see, never on how long it took.
//
// Not thread-safe; one object per program run. The destructor kills a program still running.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pulldown/console/pc_palette.h"

namespace pulldown::e2e {

using Milliseconds = std::chrono::milliseconds;

struct TerminalOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> arguments;  // after the program's name
  // Applied over the base environment: the test's own environment without TERM, LANG, LC_*,
  // NO_COLOR, COLORTERM, PULLDOWN_*, COLUMNS, LINES, STY, TMUX and ALACRITTY_*, plus
  // TERM=xterm-256color and LANG=C.UTF-8. A value sets the variable, std::nullopt removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::string workingDirectory;  // empty: the test's own
  // What the terminal answers to queries: what libvterm answers (device attributes, cursor
  // position); that and, as kitty and foot do, the keyboard protocol's flags to CSI ? u; or
  // nothing at all.
  enum class Answers { AsLibvterm, WithKeyboardProtocol, Nothing };
  Answers answers = Answers::AsLibvterm;
  // As tmux 3.3a does for glyphs beyond ASCII, the terminal ignores REP (CSI n b): the emulator
  // never sees it, and its cursor answers say so.
  bool ignoresRepeat = false;
};

// The terminal modes a program can switch, as the output stream left them. The defaults are
// those of a freshly started terminal.
struct TerminalModes {
  bool alternateScreen = false;        // DECSET 47, 1047, 1049
  bool mouseReporting = false;         // DECSET 9, 1000, 1001, 1002, 1003
  bool sgrMouse = false;               // DECSET 1006
  bool cursorVisible = true;           // DECSET 25
  bool applicationCursorKeys = false;  // DECSET 1
  bool applicationKeypad = false;      // ESC = / ESC >
  bool autoWrap = true;                // DECSET 7
  bool bracketedPaste = false;         // DECSET 2004
  long keyboardPushes = 0;             // keyboard protocol: CSI > u pushed, not yet popped
  friend bool operator==(const TerminalModes&, const TerminalModes&) = default;
};
std::ostream& operator<<(std::ostream& out, const TerminalModes& modes);

struct ExitStatus {
  bool exited = false;  // ended by exit(); code holds its status
  int code = -1;
  int signal = 0;         // ended by this signal
  bool timedOut = false;  // still running at the timeout (then killed)
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

using console::Rgb;

struct CursorState {
  int column = 1;  // 1-based
  int row = 1;
  bool visible = true;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};
std::ostream& operator<<(std::ostream& out, const CursorState& cursor);

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

class PtyTerminal {
 public:
  // Starts the program (a path) at once. Throws std::runtime_error when the pseudo-terminal
  // cannot be made, or when TERM names a description of an optional package that is not
  // installed (the message names the package); a program that cannot be executed ends with
  // status 127.
  explicit PtyTerminal(const std::string& program, TerminalOptions options = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Input, as a terminal writes it. Every write starts a new step (see StepOutput). Cursor and
  // Home/End keys follow the cursor-key mode the program set (ESC O x in application mode).
  // While the program has the keyboard protocol's disambiguation pushed, Esc, Ctrl-C and the
  // Ctrl and Alt forms come as kitty sends them (CSI 27 u, CSI 99;5 u, ...).
  void Write(std::string_view bytes);
  // Write, but false when the program has not taken all the bytes within the timeout, or has
  // ended with bytes left (at once, not at the timeout).
  bool TryWrite(std::string_view bytes, Milliseconds timeout);
  void Type(std::string_view utf8Text);  // the text as typed, UTF-8
  void Enter();                          // CR
  void Esc();
  void Tab();
  void ShiftTab();
  void Backspace();        // DEL, as xterm sends it
  void Ctrl(char letter);  // Ctrl+A .. Ctrl+Z
  void Interrupt();        // Ctrl-C: the line discipline raises SIGINT
  void Alt(char letter);   // ESC, then the letter
  void Up();
  void Down();
  void Left();
  void Right();
  void Home();
  void End();
  void PageUp();
  void PageDown();
  void Insert();
  void Delete();
  void Function(int number);  // F1 .. F12

  // SGR (1006) mouse reports at a 1-based cell.
  void MousePress(int column, int row, MouseButton button = MouseButton::Left);
  void MouseDrag(int column, int row, MouseButton button = MouseButton::Left);  // motion, held
  void MouseRelease(int column, int row, MouseButton button = MouseButton::Left);

  // Reads output until none has arrived for `quiet`, the program has ended and its output is
  // drained, or `timeout` passed. True unless the timeout passed.
  bool Settle(Milliseconds quiet = Milliseconds(150), Milliseconds timeout = Milliseconds(10000));
  // Reads the output that has arrived, without waiting; true when any came.
  bool ReadPending() { return ReadOutput(Milliseconds(0)); }
  // Reads output until the condition holds (checked after every read and when output pauses).
  bool WaitUntil(const std::function<bool()>& condition,
                 Milliseconds timeout = Milliseconds(10000));
  // Waits until some row shows the UTF-8 text.
  bool WaitForText(std::string_view utf8Text, Milliseconds timeout = Milliseconds(10000));

  // The emulated screen, top-left 80 x 25 cells (blank cells beyond a smaller terminal).
  // Glyphs are mapped back to code page 437 ('?' for a character it lacks); colours to PC
  // attributes: terminal index to PC colour, bold on colours 0-7 as their bright twin, blink as
  // bit 7, reverse video as swapped colours, the default colours as light grey on black.
  std::string Golden() const;
  std::string RowText(int row) const;  // the row's glyphs as UTF-8 (as the terminal shows them)
  std::uint8_t Glyph(int column, int row) const;
  std::uint8_t Attribute(int column, int row) const;
  // The attribute of a cell written now, by the rendition the program last set.
  std::uint8_t PenAttribute() const;
  bool ScreenContains(std::string_view utf8Text) const;
  // The colours the terminal shows in a cell, the default ones as the emulator's own.
  Rgb ForegroundRgb(int column, int row) const;
  Rgb BackgroundRgb(int column, int row) const;
  // The palette index a cell's colour was given by, or -1 (the default colour, or RGB). Take
  // the index rather than libvterm's RGB for colours 16 to 255: its colour cube is not xterm's.
  int ForegroundIndex(int column, int row) const;
  int BackgroundIndex(int column, int row) const;
  CursorState Cursor() const;
  TerminalModes Modes() const;
  // The emulator's columns and rows (a huge terminal is emulated at a smaller size).
  std::pair<int, int> EmulatedSize() const;

  // Everything the program wrote, and what it wrote since the last input.
  const std::string& Output() const { return output_; }
  std::string_view StepOutput() const;
  std::size_t StepBytes() const { return output_.size() - stepStart_; }

  // Resizes the terminal (the program gets SIGWINCH).
  void Resize(int columns, int rows);
  // Resizes the pseudo-terminal only, the emulator keeping its size: libvterm 0.1 has been seen
  // to crash on output after resizes to a few cells, which a stress run makes by the hundred.
  void ResizePseudoTerminal(int columns, int rows);
  void Signal(int signal);
  // Closes the terminal as a closed terminal window does: the program gets SIGHUP, and its
  // reads and writes fail. No output is read after this.
  void HangUp();
  bool Running();
  pid_t Pid() const { return pid_; }
  // The line settings of the terminal, as the program sees them.
  struct termios LineSettings() const;
  // The line settings before the program started.
  const struct termios& InitialLineSettings() const { return initialSettings_; }
  // Sets the line settings, as a shell does while the program is stopped.
  void SetLineSettings(const struct termios& settings);
  // Writes to the terminal from the program's side, as a shell's prompt does.
  void ShellWrites(std::string_view bytes);
  // Waits for the program to end, reading its output; kills it at the timeout.
  ExitStatus WaitForExit(Milliseconds timeout = Milliseconds(10000));

  // A terminal that stops reading. Reads nothing until the program has sat in a write to the
  // terminal, or in a wait for room to write, for a while, its output buffer full; false at the
  // timeout.
  bool StopReadingUntilBlocked(Milliseconds timeout = Milliseconds(10000));
  // Waits for the program to end without reading any of its output: nothing when it is still
  // running at the timeout (it is left running).
  std::optional<ExitStatus> WaitForExitUnread(Milliseconds timeout);
  // True once the program is stopped (by SIGSTOP, SIGTSTP, ...).
  bool WaitUntilStopped(Milliseconds timeout = Milliseconds(10000));

 private:
  struct Emulator;

  // Reads what is available within `wait`; false when nothing came.
  bool ReadOutput(Milliseconds wait);
  void Reap(bool block);
  void CursorKey(char final);
  bool Disambiguating() const;
  // Answers a keyboard-protocol query in output not yet shown to the emulator.
  void AnswerKeyboardQuery(std::size_t newOutputStart);
  // Shows the emulator the output it has not seen, but for REP where the terminal ignores it; a
  // sequence cut off at the end waits for the next read.
  void ShowEmulator();

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  bool outputClosed_ = false;
  std::string output_;
  std::size_t stepStart_ = 0;
  struct termios initialSettings_ {};
  std::unique_ptr<Emulator> emulator_;
  TerminalOptions::Answers answers_;
  bool ignoresRepeat_ = false;
  std::size_t shown_ = 0;  // of output_, what the emulator has seen
};

// The system call the process sits in and its first argument, from /proc/PID/syscall; -1, -1
// when it runs or cannot be read.
std::pair<long, long> CurrentCall(pid_t pid);
// True when the two line settings agree in every flag and control character.
bool SameLineSettings(const struct termios& a, const struct termios& b);

}  // namespace pulldown::e2e
