#pragma once

// The fewest bytes a terminal needs to go from one screen to another.
//
// Only cells that look different count: a different glyph, background or blink, or a different
// text colour on a glyph that shows one (a blank shows only its background). Changed cells are
// written in row order; before each run the cursor moves there by the shortest of an absolute
// address, relative moves, or rewriting the unchanged cells in between when they already have
// the current colours; a colour sequence is sent only where the colours change, with just the
// parameters that change from the pen the terminal holds (both colours for the first where that
// is not known); each glyph costs its UTF-8 bytes. With what the terminal offers: a stretch of
// blanks in the current background may be erased instead (the rest of the screen, to the line's
// end, or a count of cells and a move past them) where the terminal erases in the current
// background (bce); a run of one glyph may be the glyph and a repeat count; a move down may be
// line feeds; past a row's last column the cursor may wait on that row (xenl). Where the
// cursor rests afterwards counts (a move there from the last cell, as a screen reader follows
// it); its shape and visibility do not. A colour costs its parameters in the encoding the
// program uses for the terminal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pulldown_harness/pty_terminal.h"

namespace pulldown::bench {

struct ShownCell {
  std::string glyph;       // UTF-8, as the terminal shows it
  std::uint8_t attribute;  // PC attribute
};

struct ShownScreen {
  std::array<ShownCell, 80 * 25> cells;
  int cursorColumn = 0, cursorRow = 0;  // 0: not known
  std::optional<std::uint8_t> pen;      // the attribute a cell written now would take
};

ShownScreen Snapshot(const e2e::PtyTerminal& terminal);

// What a terminal's entry offers beyond cursor addressing and colours, in the ECMA-48 forms.
struct Capabilities {
  bool backgroundColourErase = false;  // bce; without it erased cells take the terminal's own
                                       // background, which the program's colours never are
  bool eraseLine = false;              // el: ESC [ K
  bool eraseBelow = false;             // ed: ESC [ J
  bool eraseCharacters = false;        // ech: ESC [ n X
  bool repeat = false;                 // rep: ESC [ n b
  bool lineFeed = false;               // cud1 is a line feed
  bool wrapPending = false;  // xenl: past a row's last column the cursor waits on that row
};
// The entry of a terminal type, as infocmp shows it; none of them when there is no entry.
Capabilities CapabilitiesOf(const std::string& term);

// SGR 3x/4x and 9x; SGR 38;5;n; SGR 38;2;r;g;b with the PC's own values.
enum class ColourEncoding { Sixteen, Indexed256, Direct };
std::size_t ChangeLimit(const ShownScreen& before, const ShownScreen& after,
                        const Capabilities& can = {},
                        ColourEncoding encoding = ColourEncoding::Sixteen);

}  // namespace pulldown::bench
