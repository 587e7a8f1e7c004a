/*
 * Turns a Screen into terminal bytes, sending the difference from what the terminal already shows.
 * Frame compares the screen with shown_, the record of the terminal's cells, pen, cursor and
 * character set, and the helpers that append bytes update that record as they go. The bytes must
 * therefore reach the terminal complete and in order; after anything else has written there,
 * Invalidate has to drop the record. A recorded cursor column of 0 means that the cursor's place
 * is unknown.
 */
#include "frame_writer.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "pc_palette.h"
#include "size_notice.h"

namespace pulldown::console {
namespace {

// The terminal palette index of a PC colour: red and blue swap places.
int TerminalColour(int pc) {
  // Bits 0 and 2 change places while bits 1 and 3 stay: 1 becomes 4, 6 becomes 3 and 12 becomes 9.
  return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

// The SGR parameters that select a PC colour as text (30) or background (40) colour.
std::string ColourParameters(TerminalProfile::Colours colours, int pc, int base) {
  switch (colours) {
    case TerminalProfile::Colours::Direct: {
      const Rgb& rgb = kPcPalette[static_cast<std::size_t>(pc)];
      return std::to_string(base + 8) + ";2;" + std::to_string(rgb.red) + ";" +
             std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
    }
    case TerminalProfile::Colours::Indexed256:
      return std::to_string(base + 8) + ";5;" +
             std::to_string(kPcPalette256[static_cast<std::size_t>(pc)]);
    default: {
      const int index = TerminalColour(pc);
      // Indexes 8 to 15 use the separate bright range: PC colour 12 has index 9, which gives 91 as
      // text and 101 as background.
      return std::to_string(index < 8 ? base + index : base + 60 + index - 8);
    }
  }
}

std::string Csi(int count, char final) {
  std::string out = "\x1b[";
  // A terminal takes a missing count as 1, which saves a byte.
  if (count != 1) out += std::to_string(count);
  out += final;
  return out;
}

std::string CursorAddress(int column, int row) {
  std::string out = "\x1b[";
  // Parameters left out count as 1, but the row has to be written whenever a column follows:
  // column 5 of row 1 is "1;5H", column 1 of row 5 is "5H".
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) out += ";" + std::to_string(column);
  out += 'H';
  return out;
}

// The shortest sequence that moves the cursor along one line.
std::string Horizontal(int from, int to) {
  if (to == from) return {};
  if (to > from) return Csi(to - from, 'C');
  std::string best = Csi(from - to, 'D');
  // Backspaces win up to a distance of 3: three bytes against the four of ESC [3D.
  if (from - to < static_cast<int>(best.size())) best = std::string(from - to, '\b');
  // Going through column 1 pays near the left edge: from 70 to 2 it takes 4 bytes instead of 5.
  std::string viaReturn = "\r" + (to > 1 ? Csi(to - 1, 'C') : std::string());
  if (viaReturn.size() < best.size()) best = viaReturn;
  return best;
}

}  // namespace

FrameWriter::FrameWriter(TerminalProfile profile, int columns, int rows)
    : profile_(std::move(profile)), columns_(columns), rows_(rows) {}

void FrameWriter::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // A terminal may move or cut its contents when its size changes, so the old record cannot be
  // relied on.
  Invalidate();
}

void FrameWriter::Invalidate() {
  shown_ = Shown{};
}

std::optional<std::pair<int, int>> FrameWriter::CursorPosition() const {
  if (shown_.cursorColumn == 0) return std::nullopt;
  return std::pair{shown_.cursorColumn, shown_.cursorRow};
}

// Maps an attribute to what the profile can show, so attributes that look alike there give equal
// pens and cost no bytes. For 0x1F, sixteen colours give text 15 on 1; eight colours give bold 7
// on 1; no colours give bold and reverse.
FrameWriter::Pen FrameWriter::PenFor(std::uint8_t attribute) const {
  Pen pen;
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  pen.blink = (attribute & 0x80) != 0;
  switch (profile_.colours) {
    case TerminalProfile::Colours::Direct:
    case TerminalProfile::Colours::Indexed256:
    case TerminalProfile::Colours::Sixteen:
      pen.foreground = foreground;
      pen.background = background;
      break;
    case TerminalProfile::Colours::Eight:
      pen.foreground = foreground & 7;
      pen.background = background;
      pen.bold = foreground >= 8;
      break;
    case TerminalProfile::Colours::None:
      pen.foreground = 7;
      pen.background = 0;
      pen.bold = foreground >= 8;
      pen.reverse = background != 0;
      break;
  }
  return pen;
}

void FrameWriter::SetPen(std::string& out, const Pen& pen) {
  if (shown_.pen && *shown_.pen == pen) return;
  // Bold, blink and reverse are switched off here by a full reset, after which everything still
  // wanted is stated again. An unknown pen also forces the reset, and the later tests depend on
  // that: they look into shown_.pen only when reset is false.
  const bool reset = !shown_.pen || (shown_.pen->bold && !pen.bold) ||
                     (shown_.pen->blink && !pen.blink) || (shown_.pen->reverse && !pen.reverse);
  std::string parameters;
  const auto add = [&](const std::string& value) {
    if (!parameters.empty()) parameters += ';';
    parameters += value;
  };
  if (reset) add("0");
  if (pen.bold && (reset || !shown_.pen->bold)) add("1");
  if (pen.blink && (reset || !shown_.pen->blink)) add("5");
  if (pen.reverse && (reset || !shown_.pen->reverse)) add("7");
  if (profile_.colours != TerminalProfile::Colours::None) {
    if (reset || pen.foreground != shown_.pen->foreground)
      add(ColourParameters(profile_.colours, pen.foreground, 30));
    if (reset || pen.background != shown_.pen->background)
      add(ColourParameters(profile_.colours, pen.background, 40));
  }
  // An empty parameter list means 0, so a lone reset shrinks to ESC [m. The list cannot be empty
  // for another reason, because equal pens have returned above.
  if (parameters == "0") parameters.clear();
  out += "\x1b[" + parameters + "m";
  shown_.pen = pen;
}

std::string FrameWriter::MoveBytes(int column, int row) const {
  if (shown_.cursorColumn == column && shown_.cursorRow == row) return {};
  std::string best = CursorAddress(column, row);
  // Relative moves need a known starting place. From column 10 to 12 on row 5, ESC [2C takes 4
  // bytes against 7 for the full address; on a tie the address stays.
  if (shown_.cursorColumn != 0) {
    std::string vertical;
    if (row < shown_.cursorRow) vertical = Csi(shown_.cursorRow - row, 'A');
    if (row > shown_.cursorRow) vertical = Csi(row - shown_.cursorRow, 'B');
    const std::string relative = vertical + Horizontal(shown_.cursorColumn, column);
    if (relative.size() < best.size()) best = relative;
  }
  return best;
}

void FrameWriter::MoveTo(std::string& out, int column, int row) {
  out += MoveBytes(column, row);
  shown_.cursorColumn = column;
  shown_.cursorRow = row;
}

// Sends no move of its own: the cursor must already be at the cell, in the record as well as on
// the terminal.
void FrameWriter::PutCell(std::string& out, int column, int row, std::uint8_t glyph,
                          std::uint8_t attribute) {
  const GlyphBytes& bytes = profile_.glyphs[glyph];
  const bool lastCell = column == columns_ && row == rows_;
  // A character in the bottom right cell could wrap and scroll the whole screen, so automatic
  // margins are off while it is written.
  const bool guarded = lastCell && !profile_.bottomRightSafe;
  SetPen(out, PenFor(attribute));
  if (bytes.lineDrawing != shown_.lineDrawing) {
    out += bytes.lineDrawing ? profile_.lineDrawingOn : profile_.lineDrawingOff;
    shown_.lineDrawing = bytes.lineDrawing;
  }
  if (guarded) out += profile_.autoWrapOff;
  out += bytes.bytes;
  if (guarded) out += profile_.autoWrapOn;
  // In the last column the cursor waits for the next character: its place is not certain.
  if (column == columns_) {
    shown_.cursorColumn = shown_.cursorRow = 0;
  } else {
    shown_.cursorColumn = column + 1;
  }
}

bool FrameWriter::Writable(int column, int row) const {
  // Where the last cell would scroll the terminal and automatic margins cannot be switched off.
  return !(column == columns_ && row == rows_ && !profile_.bottomRightSafe &&
           profile_.autoWrapOff.empty());
}

// Gives the bytes that step over unchanged cells by writing them again, when that is shorter than
// a move. Two one-byte cells take 2 bytes where ESC [2C takes 4. Frame goes left to right, so the
// cells before the target already match the screen and writing them again alters nothing.
std::optional<std::string> FrameWriter::Rewrite(const Screen& screen, int row, int column,
                                                std::size_t limit) const {
  if (shown_.cursorRow != row || shown_.cursorColumn == 0 || shown_.cursorColumn >= column ||
      !shown_.pen)
    return std::nullopt;
  std::string out;
  for (int c = shown_.cursorColumn; c < column; ++c) {
    const GlyphBytes& bytes = profile_.glyphs[screen.Glyph(c, row)];
    // A change of pen or character set inside the gap would have to be undone before the target
    // cell, so the attempt is dropped.
    if (!(PenFor(screen.Attribute(c, row)) == *shown_.pen) ||
        bytes.lineDrawing != shown_.lineDrawing)
      return std::nullopt;
    out += bytes.bytes;
    if (out.size() >= limit) return std::nullopt;
  }
  return out;
}

void FrameWriter::Repaint(std::string& out) {
  // Forgetting the pen makes SetPen send it in full. It has to come before the clear, as terminals
  // with background colour erase fill the cleared area with the current background.
  shown_.pen.reset();
  SetPen(out, PenFor(0x07));
  out += "\x1b[H\x1b[2J";
  shown_.cursorColumn = shown_.cursorRow = 1;
  if (!profile_.backgroundColourErase && profile_.colours != TerminalProfile::Colours::None) {
    // Without bce the cleared area has the terminal's own background: blacken what lies beyond.
    for (int row = 1; row <= rows_; ++row) {
      // Frame paints columns 1 to 80 of rows 1 to 25 itself. On a terminal of 100 by 30, rows 1 to
      // 25 are filled from column 81 and rows 26 to 30 from column 1.
      const int first = row <= kRows ? kColumns + 1 : 1;
      if (first > columns_) continue;
      MoveTo(out, first, row);
      // Stops one cell short, so that PutCell writes the last column with its margin guard and its
      // record of the cursor.
      out += std::string(static_cast<std::size_t>(columns_ - first), ' ');
      shown_.cursorColumn = columns_;
      if (Writable(columns_, row)) PutCell(out, columns_, row, ' ', 0x07);
    }
  }
  // The clear has removed the old cells, so Frame must send them all again, even those whose
  // recorded value matches.
  shown_.known.fill(false);
  shown_.painted = true;
}

void FrameWriter::Notice(std::string& out) {
  shown_.pen.reset();
  SetPen(out, PenFor(0x07));
  out += "\x1b[H\x1b[2J";
  shown_.cursorColumn = shown_.cursorRow = 1;
  const std::vector<std::string> lines = SizeNotice(columns_, rows_);
  // Centres the block: two lines on 20 rows start at row 10. The column is worked out from
  // line.size(), so a line must use one byte per cell.
  const int first = (rows_ - static_cast<int>(lines.size())) / 2 + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    MoveTo(out, (columns_ - static_cast<int>(line.size())) / 2 + 1, first + static_cast<int>(i));
    out += line;
    shown_.cursorColumn += static_cast<int>(line.size());
  }
  if (shown_.cursorVisible != false) out += profile_.hideCursor;
  shown_.cursorVisible = false;
  // Keeps Frame from sending the notice again on each call; Resize drops the record, so a new size
  // gets a newly centred one.
  shown_.notice = true;
  shown_.painted = false;  // once the terminal is large enough again
}

// Runs after the cells, whose output leaves the cursor wherever the last one ended. A hidden
// cursor is still moved to its resting cell; one that rests below the visible rows is hidden and
// left where it is.
void FrameWriter::PlaceCursor(std::string& out, const Screen& screen) {
  const bool visible = screen.CursorVisible();
  const auto [column, row] = screen.RestingCell();
  const bool shown = row <= VisibleRows();
  if (shown) MoveTo(out, column, row);
  if (visible && shown) {
    if (shown_.cursorVisible != true) out += profile_.showCursor + profile_.underlineCursor;
  } else if (shown_.cursorVisible != false) {
    out += profile_.hideCursor;
  }
  shown_.cursorVisible = visible && shown;
}

std::string FrameWriter::Frame(const Screen& screen) {
  std::string out;
  if (TooSmall()) {
    if (!shown_.notice) Notice(out);
    return out;
  }
  // An idle program presents the same screen many times a second.
  const CursorPlace place{screen.CursorVisible(), screen.RestingCell()};
  // The cursor's place is compared too, since it can change while the cells stay the same.
  if (shown_.painted && place == shown_.place &&
      std::memcmp(shown_.screen.data(), screen.Cells(), shown_.screen.size()) == 0)
    return out;
  std::memcpy(shown_.screen.data(), screen.Cells(), shown_.screen.size());
  shown_.place = place;
  if (!shown_.painted) Repaint(out);
  for (int row = 1; row <= VisibleRows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
      const std::uint8_t glyph = screen.Glyph(column, row),
                         attribute = screen.Attribute(column, row);
      // The glyph is the low byte and the attribute the high one: 'A' in 0x1F is 0x1F41.
      const auto cell = static_cast<std::uint16_t>(glyph | attribute << 8);
      if (shown_.known[index] && shown_.cells[index] == cell) continue;
      // Such a cell is not marked as known, so the record never claims that it was drawn.
      if (!Writable(column, row)) continue;
      // PutCell leaves the cursor on the next column, so a run of changed cells needs no moves
      // between them.
      if (shown_.cursorColumn != column || shown_.cursorRow != row) {
        const std::string move = MoveBytes(column, row);
        if (auto rewrite = Rewrite(screen, row, column, move.size())) {
          out += *rewrite;
        } else {
          out += move;
        }
        // Set after Rewrite, which needs the old column to know where the gap begins.
        shown_.cursorColumn = column;
        shown_.cursorRow = row;
      }
      PutCell(out, column, row, glyph, attribute);
      shown_.cells[index] = cell;
      shown_.known[index] = true;
    }
  }
  PlaceCursor(out, screen);
  return out;
}

}  // namespace pulldown::console
