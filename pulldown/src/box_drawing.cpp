/*
 * Draws the library's boxes and menu entries in text cells. Frames and shadows are placed cell by
 * cell through PutAt, while an entry is written as a run from the cursor, so its caller must pick
 * a column and width that fit. The item functions differ only in the colours they hand to
 * DrawEntry and in the colours they leave set for whatever is drawn next.
 */
#include "box_drawing.h"

#include "cell_writing.h"
#include "edition_names.h"
#include "pulldown/operations.h"

namespace pulldown {
namespace detail {
namespace {

// The corners lie outside the box's columns: with column 10 and width 5 they go to 9 and 15, and
// the line fills 10 to 14.
void FrameLine(const BoxArea& box, int row, Character left, Character right) {
  PutAt(box.column - 1, row, left);
  for (int column = box.column; column < box.column + box.width; ++column) {
    PutAt(column, row, kHorizontal);
  }
  PutAt(box.column + box.width, row, right);
}

}  // namespace

void DrawFrame(const BoxArea& box, Inside inside, Character topLeft, Character topRight) {
  FrameLine(box, box.row - 1, topLeft, topRight);
  for (int row = box.row; row < box.row + box.height; ++row) {
    PutAt(box.column - 1, row, kVertical);
    if (inside == Inside::kBlanked) {
      for (int column = box.column; column < box.column + box.width; ++column) {
        PutAt(column, row, ' ');
      }
    }
    PutAt(box.column + box.width, row, kVertical);
  }
  FrameLine(box, box.row + box.height, kBottomLeft, kBottomRight);
}

// With column 10, row 3, width 20 and height 4, the frame ends at column 30 and row 7. The shadow
// then covers columns 31 and 32 on rows 3 to 7, and columns 11 to 32 on row 8.
void DrawShadow(const BoxArea& box, Integer back, Integer after) {
  Back(back);
  const int right = box.column + box.width;  // the frame's right column
  const int under = box.row + box.height + 1;
  for (int row = box.row; row < under; ++row) {
    PutAt(right + 1, row, ' ');
    PutAt(right + 2, row, ' ');
  }
  for (int column = box.column + 1; column <= right + 2; ++column) PutAt(column, under, ' ');
  Back(after);
}

void DrawEntry(Integer column, Integer row, Integer width, Character hotKey, std::string_view text,
               EntryColours colours) {
  Fore(colours.hotKey);
  Back(colours.back);
  At(column, row);
  Put(hotKey);
  Fore(colours.text);
  // Cut to 80 characters, then filled with blanks to the width less the hot key's cell.
  const std::string_view shown = First80(text);
  Put(shown);
  // Width 12 with 5 characters leaves 6 blanks; a count of zero or less writes none.
  PutRepeated(' ', width - 1 - static_cast<int>(shown.size()));
}

}  // namespace detail

using namespace detail;

void HighlightItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text) {
  console::SetFocus(Column, Row);
  DrawEntry(Column, Row, Width, HotKey, Text, {kBlack, kBlack, HotColor});
  // Only the foreground is put back; the background stays HotColor until the next Back.
  Fore(TextFore);
}

#if PULLDOWN_EDITION == PULLDOWN_FULL
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
              Integer Back_) {
  DrawEntry(Column, Row, Width, HotKey, Text, {HotColor, TextFore, Back_});
}

// The pop-up lists' entries take their colours as arguments, but a monochrome display keeps
// its own.
void HighlightPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                        std::string_view Text) {
  console::SetFocus(Column, Row);
  DrawEntry(Column, Row, Width, HotKey, Text,
            {kBlack, kBlack, IsColorDisplay() ? HotColor : Integer{kLightGrey}});
  Fore(TextFore);
}

void DrawPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text, Integer ItemFore, Integer BoxBack) {
  EntryColours colours{HotColor, ItemFore, BoxBack};
  // The hot letter keeps HotColor here; only ItemFore and BoxBack are overridden.
  if (!IsColorDisplay()) colours = {HotColor, kLightGrey, kBlack};
  DrawEntry(Column, Row, Width, HotKey, Text, colours);
  Fore(TextFore);
  Back(MenuBack);
}
#else
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text) {
  DrawEntry(Column, Row, Width, HotKey, Text, {HotColor, TextFore, MenuBack});
}
#endif

}  // namespace pulldown
