#pragma once

// The fewest bytes a terminal needs to go from one screen to another.
//
// Only cells that look different count: a different glyph, background or blink, or a different
// text colour on a glyph that shows one (a blank shows only its background). Changed cells are
// written in row order; before each run the cursor moves there by the shortest of an absolute
// address, relative moves, or rewriting the unchanged cells in between when they already have
// the current colours; a colour sequence is sent only where the colours change, with just the
// parameters that change (both colours for the first, since the pen the terminal holds is not
// known); each glyph costs its UTF-8 bytes. With erasing allowed, a stretch of blanks in the
// current background may be erased instead (to the line's end, or a count of cells and a move
// past them). The cursor's own shape and visibility are not counted, nor anything after the
// last cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pty_terminal.h"

namespace pulldown::bench {

struct ShownCell {
  std::string glyph;       // UTF-8, as the terminal shows it
  std::uint8_t attribute;  // PC attribute
};

struct ShownScreen {
  std::array<ShownCell, 80 * 25> cells;
  int cursorColumn = 0, cursorRow = 0;  // 0: not known
};

ShownScreen Snapshot(const e2e::PtyTerminal& terminal);
enum class Erasing { NotCounted, Allowed };
std::size_t ChangeLimit(const ShownScreen& before, const ShownScreen& after,
                        Erasing erasing = Erasing::NotCounted);

}  // namespace pulldown::bench
