/*
 * Prices the change from one recorded 80 x 25 screen to another in bytes, without sending
 * anything. Snapshot records glyphs, attributes, cursor and pen from a terminal, CapabilitiesOf
 * finds which shorter sequences may be counted, and ChangeLimit walks the cells in row order using
 * both. The walk carries a simulated cursor and pen, and each choice has to update them as the
 * terminal would, because the next move or colour is priced from them. Sequence lengths come from
 * arithmetic on their digits; no escape sequence is built.
 */
#include "change_limit.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "pulldown/console/pc_palette.h"

namespace pulldown::bench {
namespace {

// These must agree with the fixed 80 * 25 array in ShownScreen, which is indexed from them.
constexpr int kColumns = 80, kRows = 25;

std::size_t Digits(int n) {
  return std::to_string(n).size();
}

// ESC [ n X, with n left out when it is 1.
std::size_t CountedSequence(int n) {
  return 3 + (n == 1 ? 0 : Digits(n));
}

// Both coordinates count from 1, and a 1 at the end may be left out: column 10, row 5 costs 4 + 1
// + 2 = 7, column 1 of row 5 costs 4.
std::size_t Address(int column, int row) {
  if (column == 1 && row == 1) return 3;
  if (column == 1) return 3 + Digits(row);
  return 4 + Digits(row) + Digits(column);
}

std::size_t Horizontal(int from, int to) {
  // Needed because CountedSequence(0) would charge 4 bytes for standing still.
  if (from == to) return 0;
  if (to > from) return std::min(CountedSequence(to - from), 3 + Digits(to));        // CUF, CHA
  // From column 80 to 3 these cost 5, 77, 5 and 4, so the absolute column wins; back to column 1 a
  // bare carriage return costs 1.
  return std::min({CountedSequence(from - to), static_cast<std::size_t>(from - to),  // CUB, BS
                   1 + (to > 1 ? CountedSequence(to - 1) : 0), 3 + Digits(to)});     // CR, CHA
}

bool Blank(const std::string& glyph) {
  return glyph == " " || glyph == "\u00a0" || glyph.empty();
}

struct Pen {
  int foreground = 7, background = 0;
  bool blink = false;
};

// Splits the attribute into four bits of text colour, three of background and one of blink: 0x1E
// gives 14, 1 and no blink.
Pen PenOf(std::uint8_t attribute) {
  return {attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
}

bool LooksDifferent(const ShownCell& a, const ShownCell& b) {
  // Glyphs are compared before blankness is considered, so a space replaced by a no-break space
  // counts as a change.
  if (a.glyph != b.glyph) return true;
  const Pen pa = PenOf(a.attribute), pb = PenOf(b.attribute);
  if (pa.background != pb.background || pa.blink != pb.blink) return true;
  return !Blank(a.glyph) && pa.foreground != pb.foreground;
}

// Whether the cell shows right when written with this pen.
bool Fits(const std::optional<Pen>& pen, const ShownCell& cell) {
  if (!pen) return false;
  const Pen wanted = PenOf(cell.attribute);
  return pen->background == wanted.background && pen->blink == wanted.blink &&
         (Blank(cell.glyph) || pen->foreground == wanted.foreground);
}

// The length of the parameters that select a PC colour.
std::size_t ColourLength(ColourEncoding encoding, int colour) {
  switch (encoding) {
    case ColourEncoding::Indexed256:
      return 5 + Digits(console::kPcPalette256[static_cast<std::size_t>(colour)]);
    case ColourEncoding::Direct: {
      const console::Rgb& rgb = console::kPcPalette[static_cast<std::size_t>(colour)];
      // The 7 is "38;2;" or "48;2;" plus the two semicolons between the three values.
      return 7 + Digits(rgb.red) + Digits(rgb.green) + Digits(rgb.blue);
    }
    default:
      return 2;
  }
}

// Call this only when Fits has failed for the same pen and cell: then at least one parameter is
// added, and count - 1, the number of semicolons, cannot wrap below zero. An unknown pen going to
// 0x1E costs 3 + (2 + 2) + 1 = 8.
std::size_t ColourBytes(const std::optional<Pen>& pen, const Pen& wanted, bool blank,
                        ColourEncoding encoding) {
  std::size_t parameters = 0, count = 0;
  const auto add = [&](std::size_t length) { parameters += length, ++count; };
  if (!pen || (!blank && pen->foreground != wanted.foreground))
    add(ColourLength(encoding, wanted.foreground));
  if (!pen || pen->background != wanted.background) add(ColourLength(encoding, wanted.background));
  if (wanted.blink && (!pen || !pen->blink)) add(1);
  if (pen && pen->blink && !wanted.blink) add(2);
  return 3 + parameters + (count - 1);
}

// The shortest move from one cell to another: from a place not known when row is 0, from the
// end of a row (a carriage return first) when only column is 0.
std::size_t Move(const Capabilities& can, int column, int row, int c, int r) {
  if (column == c && row == r) return 0;
  std::size_t move = Address(c, r);
  // With the row unknown, only the absolute address can be used.
  if (row != 0) {
    std::size_t vertical = r == row ? 0 : CountedSequence(std::abs(r - row));  // CUU, CUD
    if (can.lineFeed && r > row) vertical = std::min(vertical, static_cast<std::size_t>(r - row));
    const std::size_t horizontal =
        column != 0 ? Horizontal(column, c) : 1 + (c > 1 ? CountedSequence(c - 1) : 0);
    // From column 6, row 3 to column 5, row 4, a line feed and a backspace cost 2 against 6 for
    // the address.
    move = std::min(move, vertical + horizontal);
  }
  return move;
}

}  // namespace

ShownScreen Snapshot(const e2e::PtyTerminal& terminal) {
  ShownScreen shown;
  for (int row = 1; row <= kRows; ++row) {
    const std::string text = terminal.RowText(row);
    std::size_t at = 0;
    for (int column = 1; column <= kColumns; ++column) {
      std::size_t length = 1;
      if (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length of the UTF-8 sequence, so each column takes one code
        // point; columns past the end of the text become spaces.
        length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      }
      ShownCell& cell = shown.cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
      cell.glyph = at < text.size() ? text.substr(at, length) : " ";
      cell.attribute = terminal.Attribute(column, row);
      at += length;
    }
  }
  const e2e::CursorState cursor = terminal.Cursor();
  shown.cursorColumn = cursor.column;
  shown.cursorRow = cursor.row;
  shown.pen = terminal.PenAttribute();
  return shown;
}

std::size_t ChangeLimit(const ShownScreen& before, const ShownScreen& after,
                        const Capabilities& can, ColourEncoding encoding) {
  std::size_t bytes = 0;
  // Stays empty until the first colour sequence when the earlier pen is not known, which makes
  // that sequence carry both colours.
  std::optional<Pen> pen;
  if (before.pen) pen = PenOf(*before.pen);
  int column = before.cursorColumn, row = before.cursorRow;
  const auto at = [&](int c, int r) -> const ShownCell& {
    return after.cells[static_cast<std::size_t>((r - 1) * kColumns + c - 1)];
  };
  const auto changed = [&](int c, int r) {
    return LooksDifferent(before.cells[static_cast<std::size_t>((r - 1) * kColumns + c - 1)],
                          at(c, r));
  };
  // Past the last column the cursor's place is not known, or (xenl) only its row.
  const auto advance = [&](int c, int r) {
    column = c == kColumns ? 0 : c + 1;
    row = c == kColumns && !can.wrapPending ? 0 : r;
  };
  const bool erasing = can.backgroundColourErase;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const ShownCell& cell = at(c, r);
      if (!changed(c, r)) continue;
      if (column != c || row != r) {
        std::size_t move = Move(can, column, row, c, r);
        if (column != 0 && r == row && c > column) {
          std::size_t rewrite = 0;
          // A cell that does not fit the pen sets rewrite to move, which ends the loop and leaves
          // the cursor move as the price. Skipping one fitting blank costs 1 byte instead of 3.
          for (int g = column; g < c && rewrite < move; ++g)
            rewrite = Fits(pen, at(g, r)) ? rewrite + at(g, r).glyph.size() : move;
          move = std::min(move, rewrite);
        }
        bytes += move;
      }
      if (!Fits(pen, cell)) {
        const Pen wanted = PenOf(cell.attribute);
        bytes += ColourBytes(pen, wanted, Blank(cell.glyph), encoding);
        // No text colour was sent for a blank when the pen was known, so the terminal still holds
        // the old one; recording the wanted one would make a later glyph look already paid for.
        if (pen && Blank(cell.glyph)) {
          pen->background = wanted.background;
          pen->blink = wanted.blink;
        } else {
          pen = wanted;
        }
      }
      // A run of one glyph in one colour: the glyph and a repeat count (REP).
      int repeatLast = c;
      if (can.repeat) {
        int end = c;
        // The run passes over unchanged cells but repeatLast stops at the last changed one, so
        // matching cells after it are not paid for. For one-byte glyphs repeating first wins at
        // six cells: 1 + 4 against 6.
        while (end < kColumns && at(end + 1, r).glyph == cell.glyph && Fits(pen, at(end + 1, r)))
          if (changed(++end, r)) repeatLast = end;
      }
      const std::size_t repeated = cell.glyph.size() + CountedSequence(repeatLast - c);
      const bool repeats =
          repeatLast > c &&
          repeated < static_cast<std::size_t>(repeatLast - c + 1) * cell.glyph.size();
      // A stretch of blanks in the pen's background can be erased instead of written: all the
      // rest of the screen (ED), to the line's end (EL), or a count of cells (ECH), which leaves
      // the cursor where it is.
      if (erasing && Blank(cell.glyph)) {
        int end = c;
        while (end < kColumns && Blank(at(end + 1, r).glyph) && Fits(pen, at(end + 1, r))) ++end;
        bool restBlank = end == kColumns;
        // Every cell below must be blank and fit the pen, changed or not, since the erase would
        // overwrite them all.
        for (int below = r + 1; restBlank && below <= kRows; ++below)
          for (int g = 1; restBlank && g <= kColumns; ++g)
            restBlank = Blank(at(g, below).glyph) && Fits(pen, at(g, below));
        if (can.eraseBelow && restBlank) {
          bytes += 3;
          column = c;
          row = r;
          // Ends the outer loop as well, as no row below needs more work; row has to be saved
          // first.
          r = kRows;
          break;
        }
        const auto count = static_cast<std::size_t>(end - c + 1);
        // The erase costs 3 bytes, so it gains only from four cells on. The cursor stays at c.
        if (can.eraseLine && end == kColumns && count > 3) {
          bytes += 3;
          column = c;
          row = r;
          break;
        }
        const std::size_t erased = 2 * CountedSequence(end - c + 1);  // the erase, a move past it
        // Nine blanks cost 2 * 4 = 8 and gain a byte; eight only break even.
        if (can.eraseCharacters && erased < count && (!repeats || erased < repeated)) {
          bytes += erased;
          c = end;
          advance(c, r);
          continue;
        }
      }
      if (repeats) {
        bytes += repeated;
        c = repeatLast;
        advance(c, r);
        continue;
      }
      bytes += cell.glyph.size();
      advance(c, r);
    }
  }
  // Skipped when the final cursor place is not known.
  if (after.cursorColumn != 0) bytes += Move(can, column, row, after.cursorColumn, after.cursorRow);
  return bytes;
}

Capabilities CapabilitiesOf(const std::string& term) {
  Capabilities can;
  const std::string command = "infocmp -1 '" + term + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return can;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string entry(line);
    entry.erase(0, entry.find_first_not_of(" \t"));
    // The forms are matched whole, up to the comma, because the byte counts above assume exactly
    // these sequences; an entry that spells one differently counts as not offering it.
    const auto is = [&](const char* text) { return entry.starts_with(text); };
    can.backgroundColourErase = can.backgroundColourErase || is("bce,");
    can.eraseLine = can.eraseLine || is("el=\\E[K,");
    can.eraseBelow = can.eraseBelow || is("ed=\\E[J,");
    can.eraseCharacters = can.eraseCharacters || is("ech=\\E[%p1%dX,");
    can.repeat = can.repeat || is("rep=%p1%c\\E[%p2%{1}%-%db,");
    can.lineFeed = can.lineFeed || is("cud1=\\n,");
    can.wrapPending = can.wrapPending || is("xenl,");
  }
  pclose(pipe);
  return can;
}

}  // namespace pulldown::bench
