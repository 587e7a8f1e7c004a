#include "terminal_startup.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "colour_choice.h"

extern char** environ;

namespace pulldown::console {

namespace {
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}
}  // namespace

bool BehindGnuScreen() {
  return !Environment("STY").empty() ||
         (Environment("TERM").starts_with("screen") && Environment("TMUX").empty());
}

namespace {
bool InsideTmux() {
  return !Environment("TMUX").empty();
}

// A multiplexer in between draws for the program, whatever TERM says: tmux 3.3a ignores REP.
bool RepeatsAsTheEntrySays() {
  return !InsideTmux() && !BehindGnuScreen();
}

// GNU screen erases in the current background only with its bce on (defbce off by default),
// and then names itself by its -bce entries.
bool ErasesInTheBackgroundAsTheEntrySays() {
  const std::string_view term = Environment("TERM");
  return !BehindGnuScreen() || (term.starts_with("screen") && term.find("-bce") != term.npos);
}
}  // namespace

int ReadTextMode(const Terminfo& terminfo) {
  const char* noColour = std::getenv("NO_COLOR");
  if (terminfo.Number("colors") < 8) return 7;
  return noColour != nullptr && noColour[0] != '\0' ? 2 : 3;
}

namespace {
// terminfo's RGB is a flag in ncurses' own entries, a number or a string in some others; Tc is
// tmux's flag for the same.
bool TakesDirectColour(const Terminfo& terminfo) {
  return terminfo.Flag("RGB") || terminfo.Number("RGB") > 0 || !terminfo.String("RGB").empty() ||
         terminfo.Flag("Tc");
}
}  // namespace

bool TakesAnsiCursorAddressing(const Terminfo& terminfo) {
  return terminfo.WithParameters("cup", 3, 8) == "\x1b[4;9H";
}

TerminalProfile ReadProfile(const Terminfo& terminfo, int textMode, bool utf8) {
  TerminalProfile profile;
  profile.colours = textMode != 3
                        ? TerminalProfile::Colours::None
                        : ChooseColours({terminfo.Number("colors"), TakesDirectColour(terminfo),
                                         Environment("COLORTERM"), !Environment("STY").empty(),
                                         Environment("PULLDOWN_PALETTE")});
  profile.lineDrawingOn = terminfo.String("smacs");
  profile.lineDrawingOff = terminfo.String("rmacs");
  profile.glyphs =
      utf8 ? GlyphEncoding::Utf8()
           : GlyphEncoding::LineDrawing(profile.lineDrawingOn.empty() ? std::string()
                                                                      : terminfo.String("acsc"));
  if (Environment("PULLDOWN_READER") == "1") profile.glyphs = profile.glyphs.ForScreenReaders();
  profile.bottomRightSafe = terminfo.Flag("xenl") || !terminfo.Flag("am");
  profile.autoWrapOff = terminfo.String("rmam");
  profile.autoWrapOn = terminfo.String("smam");
  profile.backgroundColourErase = terminfo.Flag("bce") && ErasesInTheBackgroundAsTheEntrySays();
  profile.eraseLine = terminfo.String("el");
  profile.eraseBelow = terminfo.String("ed");
  profile.eraseCharacters = terminfo.WithParameter("ech", 12) == "\x1b[12X";
  profile.repeat =
      terminfo.WithParameters("rep", 'x', 12) == "x\x1b[11b" && RepeatsAsTheEntrySays();
  profile.lineFeedDown = terminfo.String("cud1") == "\n";
  profile.syncBegin = terminfo.WithParameter("Sync", 1);
  profile.syncEnd = terminfo.WithParameter("Sync", 2);
  profile.hideCursor = terminfo.String("civis");
  profile.showCursor = terminfo.String("cnorm");
  profile.underlineCursor = terminfo.WithParameter("Ss", 3);
  return profile;
}

std::vector<KeyString> ReadKeyStrings(const Terminfo& terminfo) {
  struct Named {
    const char* capability;
    TerminalKey key;
  };
  static constexpr Named kKeys[] = {
      {"kcuu1", TerminalKey::Up},      {"kcud1", TerminalKey::Down},
      {"kcub1", TerminalKey::Left},    {"kcuf1", TerminalKey::Right},
      {"khome", TerminalKey::Home},    {"kend", TerminalKey::End},
      {"kpp", TerminalKey::PageUp},    {"knp", TerminalKey::PageDown},
      {"kich1", TerminalKey::Insert},  {"kdch1", TerminalKey::Delete},
      {"kf1", TerminalKey::F1},        {"kf2", TerminalKey::F2},
      {"kf3", TerminalKey::F3},        {"kf4", TerminalKey::F4},
      {"kf5", TerminalKey::F5},        {"kf6", TerminalKey::F6},
      {"kf7", TerminalKey::F7},        {"kf8", TerminalKey::F8},
      {"kf9", TerminalKey::F9},        {"kf10", TerminalKey::F10},
      {"kf11", TerminalKey::F11},      {"kf12", TerminalKey::F12},
      {"kcbt", TerminalKey::ShiftTab}, {"kbs", TerminalKey::Backspace},
      {"kent", TerminalKey::Enter},    {"ka1", TerminalKey::Home},
      {"ka3", TerminalKey::PageUp},    {"kc1", TerminalKey::End},
      {"kc3", TerminalKey::PageDown},
  };
  std::vector<KeyString> keys;
  for (const Named& named : kKeys) {
    std::string bytes = terminfo.String(named.capability);
    if (!bytes.empty()) keys.push_back({std::move(bytes), named.key});
  }
  // F13 to F20 are Shift+F3 to Shift+F10 where Shift+F1 and F2 are F11 and F12, as on the VT220
  // (rxvt, the Linux console, PuTTY: Esc [ 25 ~ ...). Where they carry a modifier parameter
  // (xterm's Esc [ 1 ; 2 P is Shift+F1) the decoder reads them as what they say.
  static constexpr TerminalKey kShifted[] = {
      TerminalKey::F3, TerminalKey::F4, TerminalKey::F5, TerminalKey::F6,
      TerminalKey::F7, TerminalKey::F8, TerminalKey::F9, TerminalKey::F10,
  };
  for (int n = 13; n <= 20; ++n) {
    std::string bytes = terminfo.String(("kf" + std::to_string(n)).c_str());
    if (!bytes.empty() && bytes.find(';') == std::string::npos)
      keys.push_back({std::move(bytes), kShifted[n - 13], kShiftModifier});
  }
  return keys;
}

bool KeypadEnterIsLineFeed() {
  if (Environment("TERM").starts_with("alacritty")) return true;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string_view(*entry).starts_with("ALACRITTY_")) return true;
  return false;
}

MouseReports ReadMouseReports(const Terminfo& terminfo) {
  // GNU screen 4 holds a lone Esc while any mouse mode is on (9, 1000 to 1003, with 1006 or
  // not) until another key comes, and then hands both over as Alt with that key.
  if (BehindGnuScreen()) return MouseReports::None;
  const std::string prefix = terminfo.String("kmous");
  if (prefix == "\x1b[<") return MouseReports::Sgr;
  if (prefix == "\x1b[M") return MouseReports::X10;
  return MouseReports::None;
}

struct termios ProgramModes(const struct termios& saved) {
  struct termios modes = saved;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

TerminalSequences ReadSequences(const Terminfo& terminfo, MouseReports mouse) {
  TerminalSequences sequences;
  std::string mouseOff;
  if (mouse != MouseReports::None) {
    // Presses, releases, and motion while a button is held: drags.
    const bool sgr = mouse == MouseReports::Sgr;
    sequences.mouseOn = sgr ? "\x1b[?1000h\x1b[?1002h\x1b[?1006h" : "\x1b[?1000h\x1b[?1002h";
    mouseOff = sgr ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l" : "\x1b[?1002l\x1b[?1000l";
  }
  const std::string enterScreen = terminfo.String("smcup"), leaveScreen = terminfo.String("rmcup");
  // Only the cursor keys' application mode: the keypad's (Esc =, part of most smkx strings)
  // makes its keys send the same Esc O sequences with NumLock on and off in some terminals, so
  // that rxvt's keypad Down is its 2. Without it the keypad sends the main keys' sequences
  // with NumLock off and digits with it on. tmux keeps the outer terminal's keypad in its
  // application mode whatever the program asks, and hands a numeric pane a line feed for the
  // keypad's Enter: there the keypad's mode is asked for, and Enter comes as Esc O M.
  std::string keypadOn = terminfo.String("smkx");
  for (std::size_t at; !InsideTmux() && (at = keypadOn.find("\x1b=")) != std::string::npos;)
    keypadOn.erase(at, 2);
  const std::string lineDrawingSetUp = terminfo.String("enacs");
  std::string clear = terminfo.String("clear");
  if (clear.empty()) clear = "\x1b[H\x1b[2J";
  sequences.start = enterScreen + lineDrawingSetUp + keypadOn + clear;
  sequences.reenter = enterScreen + keypadOn + lineDrawingSetUp;
  sequences.reset = terminfo.String("sgr0");
  if (sequences.reset.empty()) sequences.reset = "\x1b[m";
  sequences.reset += terminfo.String("rmacs") + mouseOff + terminfo.WithParameter("Ss", 0) +
                     terminfo.String("rmkx");
  // Without an alternate screen, the shell goes on below what the program left.
  sequences.reset += leaveScreen.empty() ? "\x1b[999;1H\r\n" : leaveScreen;
  // Shown only once back on the main screen: some terminals keep the visibility per screen.
  sequences.reset += terminfo.String("cnorm");
  return sequences;
}

}  // namespace pulldown::console
