#include "pulldown/console/frame_writer.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "control_sequences.h"
#include "pulldown/console/pc_palette.h"
#include "pulldown/console/size_notice.h"

namespace pulldown::console {
namespace {

// The terminal palette index of a PC colour: red and blue swap places.
int TerminalColour(int pc) {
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
      return std::to_string(index < 8 ? base + index : base + 60 + index - 8);
    }
  }
}

std::string CursorAddress(int column, int row) {
  std::string out = "\x1b[";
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
  if (from - to < static_cast<int>(best.size())) best = std::string(from - to, '\b');
  std::string viaReturn = "\r" + (to > 1 ? Csi(to - 1, 'C') : std::string());
  if (viaReturn.size() < best.size()) best = viaReturn;
  return best;
}

// A frame larger than this may reach the terminal in more than one read (a network packet
// carries some 1400 bytes, ssh's own framing included): it goes inside the Sync strings.
constexpr std::size_t kOneRead = 1024;

}  // namespace

FrameWriter::FrameWriter(TerminalProfile profile, int columns, int rows)
    : profile_(std::move(profile)), columns_(columns), rows_(rows) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    const GlyphBytes& bytes = profile_.glyphs[static_cast<std::uint8_t>(glyph)];
    blank_[static_cast<std::size_t>(glyph)] = bytes.bytes == " " && !bytes.lineDrawing;
  }
}

void FrameWriter::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  Invalidate();
}

void FrameWriter::Invalidate() {
  shown_ = Shown{};
}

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

FrameWriter::Pen FrameWriter::PenShowing(std::uint8_t glyph, std::uint8_t attribute) const {
  Pen pen = PenFor(attribute);
  if (Blank(glyph) && !pen.reverse && shown_.pen) {
    pen.foreground = shown_.pen->foreground;
    pen.bold = shown_.pen->bold;
  }
  return pen;
}

bool FrameWriter::Shows(const Pen& pen, std::uint8_t glyph, std::uint8_t attribute) const {
  const Pen wanted = PenFor(attribute);
  if (pen == wanted) return true;
  return Blank(glyph) && !wanted.reverse && !pen.reverse && pen.background == wanted.background &&
         pen.blink == wanted.blink;
}

bool FrameWriter::Changed(const Screen& screen, int column, int row) const {
  const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
  if (!shown_.known[index]) return true;
  const std::uint8_t glyph = screen.Glyph(column, row), attribute = screen.Attribute(column, row);
  const std::uint16_t cell = shown_.cells[index];
  if (cell == static_cast<std::uint16_t>(glyph | attribute << 8)) return false;
  return (cell & 0xFF) != glyph ||
         !Shows(PenFor(static_cast<std::uint8_t>(cell >> 8)), glyph, attribute);
}

bool FrameWriter::Erasable(const Pen& pen) const {
  // Without bce a terminal erases to its own background, which only the monochrome pens use.
  return !pen.blink && !pen.reverse &&
         (profile_.backgroundColourErase || profile_.colours == TerminalProfile::Colours::None);
}

bool FrameWriter::ErasableBeyond(const Pen& pen, bool below) const {
  if (columns_ == kColumns && (!below || rows_ <= kRows)) return true;
  return Shows(pen, ' ', 0x07);
}

void FrameWriter::Record(const Screen& screen, int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
    shown_.cells[index] =
        static_cast<std::uint16_t>(screen.Glyph(column, row) | screen.Attribute(column, row) << 8);
    shown_.known[index] = true;
  }
}

void FrameWriter::SetPen(std::string& out, const Pen& pen) {
  if (shown_.pen && *shown_.pen == pen) return;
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
  if (parameters == "0") parameters.clear();
  out += "\x1b[" + parameters + "m";
  shown_.pen = pen;
}

std::string FrameWriter::MoveBytes(int column, int row) const {
  return MoveBetween(shown_.cursorColumn, shown_.cursorRow, column, row);
}

std::string FrameWriter::MoveBetween(int fromColumn, int fromRow, int column, int row) const {
  if (fromColumn == column && fromRow == row) return {};
  std::string best = CursorAddress(column, row);
  if (fromRow != 0) {
    std::string vertical;
    if (row < fromRow) vertical = Csi(fromRow - row, 'A');
    if (row > fromRow) {
      vertical = Csi(row - fromRow, 'B');
      const auto feeds = static_cast<std::size_t>(row - fromRow);
      if (profile_.lineFeedDown && feeds < vertical.size()) vertical = std::string(feeds, '\n');
    }
    // Past the last column, a carriage return first: the column is not known.
    const std::string relative =
        fromColumn != 0 ? vertical + Horizontal(fromColumn, column)
                        : "\r" + vertical + (column > 1 ? Csi(column - 1, 'C') : std::string());
    if (relative.size() < best.size()) best = relative;
  }
  return best;
}

void FrameWriter::MoveTo(std::string& out, int column, int row) {
  out += MoveBytes(column, row);
  shown_.cursorColumn = column;
  shown_.cursorRow = row;
}

void FrameWriter::PutCell(std::string& out, int column, int row, std::uint8_t glyph,
                          std::uint8_t attribute) {
  const GlyphBytes& bytes = profile_.glyphs[glyph];
  const bool lastCell = column == columns_ && row == rows_;
  const bool guarded = lastCell && !profile_.bottomRightSafe;
  SetPen(out, PenShowing(glyph, attribute));
  if (bytes.lineDrawing != shown_.lineDrawing) {
    out += bytes.lineDrawing ? profile_.lineDrawingOn : profile_.lineDrawingOff;
    shown_.lineDrawing = bytes.lineDrawing;
  }
  if (guarded) out += profile_.autoWrapOff;
  out += bytes.bytes;
  if (guarded) out += profile_.autoWrapOn;
  // In the last column the cursor waits for the next character: its column is not certain,
  // nor its row where the terminal may already have wrapped.
  CursorAt(column + 1);
}

void FrameWriter::CursorAt(int column) {
  if (column > columns_) {
    shown_.cursorColumn = 0;
    if (!profile_.bottomRightSafe) shown_.cursorRow = 0;
  } else {
    shown_.cursorColumn = column;
  }
}

bool FrameWriter::Writable(int column, int row) const {
  // Where the last cell would scroll the terminal and automatic margins cannot be switched off.
  return !(column == columns_ && row == rows_ && !profile_.bottomRightSafe &&
           profile_.autoWrapOff.empty());
}

std::uint8_t FrameWriter::ClearAttribute(const Screen& screen) const {
  std::uint8_t clearAttribute = 0x07;
  std::array<int, 256> blanks{};
  for (int row = 1; row <= VisibleRows(); ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (Blank(screen.Glyph(column, row))) ++blanks[screen.Attribute(column, row) & 0x70];
  for (int background = 0x10; background <= 0x70; background += 0x10)
    if (blanks[static_cast<std::size_t>(background)] > blanks[clearAttribute & 0x70] &&
        Erasable(PenFor(static_cast<std::uint8_t>(background | 0x07))))
      clearAttribute = static_cast<std::uint8_t>(background | 0x07);
  // Beyond a larger terminal's screen a coloured clear is blackened with erases.
  const bool beyond = columns_ > kColumns || rows_ > kRows;
  if (beyond && (profile_.eraseLine.empty() || profile_.eraseBelow.empty())) clearAttribute = 0x07;
  // A blank shows no text colour: the clear takes the first glyph's, which then needs none.
  for (int at = 0; at < kColumns * VisibleRows(); ++at) {
    const int column = at % kColumns + 1, row = at / kColumns + 1;
    if (Blank(screen.Glyph(column, row))) continue;
    return static_cast<std::uint8_t>((clearAttribute & 0x70) |
                                     (screen.Attribute(column, row) & 0x0F));
  }
  return clearAttribute;
}

void FrameWriter::BlackenBeyond(std::string& out) {
  for (int row = 1; row <= rows_; ++row) {
    const int first = row <= kRows ? kColumns + 1 : 1;
    if (first > columns_) continue;
    MoveTo(out, first, row);
    out += std::string(static_cast<std::size_t>(columns_ - first), ' ');
    shown_.cursorColumn = columns_;
    if (Writable(columns_, row)) PutCell(out, columns_, row, ' ', 0x07);
  }
}

void FrameWriter::Repaint(std::string& out, const Screen& screen) {
  shown_.pen.reset();
  // The clear leaves the most common blank in place where the terminal erases right.
  const bool erasable = Erasable(PenFor(0x07));
  const std::uint8_t clearAttribute = erasable ? ClearAttribute(screen) : 0x07;
  SetPen(out, PenFor(clearAttribute));
  out += "\x1b[H\x1b[2J";
  shown_.cursorColumn = shown_.cursorRow = 1;
  if (!erasable) {
    if (profile_.colours != TerminalProfile::Colours::None) BlackenBeyond(out);
    shown_.known.fill(false);
    shown_.painted = true;
    return;
  }
  if ((clearAttribute & 0x70) != 0 && (columns_ > kColumns || rows_ > kRows)) {
    SetPen(out, PenShowing(' ', 0x07));
    for (int row = 1; row <= VisibleRows() && columns_ > kColumns; ++row) {
      MoveTo(out, kColumns + 1, row);
      out += profile_.eraseLine;
    }
    if (rows_ > kRows) {
      MoveTo(out, 1, kRows + 1);
      out += profile_.eraseBelow;
    }
  }
  shown_.cells.fill(static_cast<std::uint16_t>(' ' | clearAttribute << 8));
  shown_.known.fill(true);
  shown_.painted = true;
}

void FrameWriter::Notice(std::string& out) {
  shown_.pen.reset();
  SetPen(out, PenFor(0x07));
  // Where erasing leaves the terminal's own background, every cell is written instead.
  const bool erase = Erasable(*shown_.pen);
  out += erase ? "\x1b[H\x1b[2J" : "\x1b[H";
  shown_.cursorColumn = shown_.cursorRow = 1;
  const std::vector<std::string> lines = SizeNotice(columns_, rows_);
  const int first = (rows_ - static_cast<int>(lines.size())) / 2 + 1;
  for (int row = 1; row <= rows_; ++row) {
    const auto line = static_cast<std::size_t>(row - first);
    std::string text = line < lines.size() ? lines[line] : std::string();
    int column = (columns_ - static_cast<int>(text.size())) / 2 + 1;
    if (!erase) {
      text.insert(0, static_cast<std::size_t>(column - 1), ' ');
      text.resize(static_cast<std::size_t>(columns_ - 1), ' ');
      column = 1;
    }
    if (text.empty()) continue;
    MoveTo(out, column, row);
    out += text;
    shown_.cursorColumn += static_cast<int>(text.size());
    if (!erase && Writable(columns_, row)) PutCell(out, columns_, row, ' ', 0x07);
  }
  if (shown_.cursorVisible != false) out += profile_.hideCursor;
  shown_.cursorVisible = false;
  shown_.notice = true;
  shown_.painted = false;  // once the terminal is large enough again
}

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
  if (shown_.painted && place == shown_.place &&
      std::memcmp(shown_.screen.data(), screen.Cells(), shown_.screen.size()) == 0)
    return out;
  // Only the rows that differ from the last frame's are looked at cell by cell: the last frame
  // left every other row as the terminal should show it.
  std::array<bool, kRows> changedRows{};
  for (int row = 1; row <= kRows; ++row) {
    const int offset = Screen::Offset(1, row);
    changedRows[static_cast<std::size_t>(row - 1)] =
        std::memcmp(shown_.screen.data() + offset, screen.Cells() + offset, kColumns * 2) != 0;
  }
  std::memcpy(shown_.screen.data(), screen.Cells(), shown_.screen.size());
  shown_.place = place;
  const bool repaint = !shown_.painted;
  if (repaint) Repaint(out, screen);
  for (int row = 1; row <= VisibleRows(); ++row) {
    if (!repaint && !changedRows[static_cast<std::size_t>(row - 1)]) continue;
    for (int column = 1; column <= kColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
      const auto cell = static_cast<std::uint16_t>(screen.Glyph(column, row) |
                                                   screen.Attribute(column, row) << 8);
      if (shown_.known[index] && shown_.cells[index] == cell) continue;  // the common case
      if (!Changed(screen, column, row) || !Writable(column, row)) continue;
      if (shown_.cursorColumn != column || shown_.cursorRow != row) Reach(out, screen, column, row);
      column = WriteRun(out, screen, column, row);
    }
  }
  PlaceCursor(out, screen);
  if (!profile_.syncBegin.empty() && (repaint || out.size() > kOneRead))
    out = profile_.syncBegin + out + profile_.syncEnd;
  return out;
}

}  // namespace pulldown::console
