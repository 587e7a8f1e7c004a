// The frame writer from nothing: a new record of what the terminal shows, the first frame's
// clear, and the size notice.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "pulldown/console/frame_writer.h"
#include "pulldown/console/size_notice.h"

namespace pulldown::console {

// Each glyph's bytes are copied into a fixed-size array once, so that writing a cell later is a
// plain append by character code. Blankness is judged by the bytes sent and not by the code, so
// several codes can count as blank.
FrameWriter::FrameWriter(TerminalProfile profile, int columns, int rows)
    : profile_(std::move(profile)), columns_(columns), rows_(rows) {
  for (int code = 0; code < 256; ++code) {
    const GlyphBytes& bytes = profile_.glyphs[static_cast<std::uint8_t>(code)];
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    // The smaller of the two sizes keeps the copy inside the array.
    glyph.size = static_cast<std::uint8_t>(std::min(bytes.bytes.size(), glyph.bytes.size()));
    std::copy_n(bytes.bytes.begin(), glyph.size, glyph.bytes.begin());
    glyph.lineDrawing = bytes.lineDrawing;
    glyph.blank = bytes.bytes == " " && !bytes.lineDrawing;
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

// Picks the attribute to clear with by counting the visible blanks on each background, the blink
// bit ignored. With 900 blanks on 0x10 and 700 on 0x00 the clear starts from 0x17; a tie keeps the
// earlier choice, black first.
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
    // A clear of 0x17 before a first glyph in 0x1E becomes 0x1E: the same background with the
    // glyph's text colour.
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
    // The spaces stop one short of the edge, since writing in the last column leaves the cursor
    // uncertain; PutCell then writes that column with its own precautions.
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
  // The pen goes out before the clear because a terminal with bce erases to the background in
  // force at that moment.
  SetPen(out, PenFor(clearAttribute));
  out += "\x1b[H\x1b[2J";
  shown_.cursorColumn = shown_.cursorRow = 1;
  if (!erasable) {
    if (profile_.colours != TerminalProfile::Colours::None) BlackenBeyond(out);
    // With no cell known, Changed reports every one, so Frame goes on to write the whole visible
    // screen.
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
  // The glyph is the low byte and the attribute the high one: a blank in 0x17 is 0x1720. Frame
  // then needs to write only the cells that look different from this.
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
  // Three lines on 20 rows start at (20 - 3) / 2 + 1 = 9.
  const int first = (rows_ - static_cast<int>(lines.size())) / 2 + 1;
  for (int row = 1; row <= rows_; ++row) {
    // A row above the first line gives a negative number, which turns into a huge unsigned one and
    // fails the size test below, so it has no text.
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

}  // namespace pulldown::console
