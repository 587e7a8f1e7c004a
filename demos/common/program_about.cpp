/*
 * Holds the texts that are the same for every program: environment variables, exit statuses and
 * the version. HelpText and ManualPage both print the rows of Environment() in table order, so
 * they are kept as plain text: ManualPage escapes them for roff, HelpText wraps them.
 * ExitStatuses() goes into the manual page.
 */
#include "common/program_about.h"

namespace demos {

std::span<const Described> Environment() {
  // Static, so the returned span still points at live rows after the call. HelpText gives names 18
  // columns; the longest here, PULLDOWN_KEYBOARD with 17, just keeps its meaning on the same line.
  static constexpr Described kEnvironment[] = {
      {"TERM",
       "the terminal's terminfo entry; an unknown one, or one that cannot place the "
       "cursor, ends the program with an error naming it"},
      {"LANG",
       "with LC_ALL and LC_CTYPE, which take precedence: in a UTF-8 locale frames and "
       "other code page 437 characters are drawn as Unicode characters, in another with "
       "the terminal's line-drawing set and ASCII stand-ins"},
      {"NO_COLOR",
       "any non-empty value: a monochrome display, drawn in white, light grey and "
       "black only"},
      {"COLORTERM",
       "truecolor or 24bit: on a 256-colour terminal the PC's colours are drawn "
       "with their exact values"},
      {"STY",
       "set inside GNU screen, which drops direct colours and holds Esc while the mouse is "
       "reported: COLORTERM is then not believed and the mouse not used"},
      {"TMUX",
       "set inside tmux: a TERM naming a screen type is then tmux's, and the mouse is used"},
      {"ALACRITTY_*",
       "set by Alacritty, which sends a line feed for the keypad's Enter: a line "
       "feed is then Enter"},
      {"PULLDOWN_PALETTE", "terminal: the terminal's own 16 colours instead of the PC's palette"},
      {"PULLDOWN_KEYBOARD",
       "legacy: the terminal is not asked for the keyboard protocol, with which Esc is "
       "answered at once where the terminal has it"},
      {"PULLDOWN_READER",
       "1: frames and shades drawn as blanks in their colours, so a screen reader following "
       "the cursor reads only words"},
  };
  return kEnvironment;
}

std::span<const Described> ExitStatuses() {
  // AnswerArguments returns 2 for a refused argument; 130 is 128 plus SIGINT's number 2, as a
  // shell reports a program ended by that signal.
  static constexpr Described kStatuses[] = {
      {"0", "ended through its Quit entry, or answered --help or --version"},
      {"1", "standard input or output is not a terminal, or the terminal cannot be used"},
      {"2", "an argument other than --help or --version"},
      {"130", "ended by Ctrl-C"},
      {"203", "storage ran out"},
  };
  return kStatuses;
}

std::string_view Version() {
  return PULLDOWN_VERSION;
}

}  // namespace demos
