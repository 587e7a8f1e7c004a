#pragma once

// How a box looks: its frame, its shadow and its entries. The pull-down boxes, the pop-up
// lists, the framed windows and the standard and basic editions' bar are all drawn with these.

#include <string_view>

#include "drawing.h"
#include "pulldown/variables.h"

namespace pulldown::detail {

// The inside of a box, window-relative: its first column and row, its width and its height.
// The frame lies on the cells around it; cells off the console window are skipped.
struct BoxArea {
  int column, row, width, height;
};

// Whether DrawFrame blanks the inside in the current colours or leaves it as it is.
enum class Inside { kKept, kBlanked };

// The frame around the box in the current colours: the top line, then row by row the sides
// (and the inside), then the bottom line. The top line's corners may be tees, where it joins a
// line above.
void DrawFrame(const BoxArea& box, Inside inside, Character topLeft = kTopLeft,
               Character topRight = kTopRight);

// The shadow: blanks in the background `back` on the two columns right of the frame, from the
// box's first row down, and on the row under the frame, from its second column on. The
// background is `after` once it is drawn.
void DrawShadow(const BoxArea& box, Integer back, Integer after);

// The colours of one entry: its hot letter, its text and the background of both.
struct EntryColours {
  Integer hotKey, text, back;
};

// One entry at (column, row): its hot letter, then its text cut to 80 characters and filled
// with blanks to width - 1 (a longer text runs on over the frame).
void DrawEntry(Integer column, Integer row, Integer width, Character hotKey, std::string_view text,
               EntryColours colours);

}  // namespace pulldown::detail
