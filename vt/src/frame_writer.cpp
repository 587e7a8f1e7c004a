/*
 * Turns a screen of cells into the few bytes that bring the terminal from what it already shows to
 * that screen. Frame walks the changed rows; at a change Reach brings the cursor there, and
 * WriteRun sets the pen, measures the run of like cells, prices the ways to write or erase it and
 * sends the cheapest. These decisions rest on shown_, the record of cells, pen, cursor and
 * character set, so code that sends bytes must keep that record true.
 */
#include "pulldown/console/frame_writer.h"

#include <cstring>

#include "control_sequences.h"
#include "cursor_move.h"
#include "pulldown/console/pc_palette.h"

namespace pulldown::console {
namespace {

// The terminal palette index of a PC colour: red and blue swap places.
int TerminalColour(int pc) {
  // Bits 0 and 2 trade places while green and the bright bit stay: 1 becomes 4, and 12 becomes 9.
  return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

// The SGR parameters that select a PC colour as text (30) or background (40) colour.
void PutColour(Sequence& sgr, TerminalProfile::Colours colours, int pc, int base) {
  switch (colours) {
    case TerminalProfile::Colours::Direct: {
      const Rgb& rgb = kPcPalette[static_cast<std::size_t>(pc)];
      sgr.PutNumber(base + 8);
      for (const int part : {2, int{rgb.red}, int{rgb.green}, int{rgb.blue}}) {
        sgr.Put(';');
        sgr.PutNumber(part);
      }
      break;
    }
    case TerminalProfile::Colours::Indexed256:
      sgr.PutNumber(base + 8);
      sgr.Put(';');
      sgr.Put('5');
      sgr.Put(';');
      sgr.PutNumber(kPcPalette256[static_cast<std::size_t>(pc)]);
      break;
    default: {
      const int index = TerminalColour(pc);
      // Bright colours have a range 60 higher: as text, PC colour 9 is index 12 and gives 30 + 60
      // + 12 - 8 = 94, while colour 1 gives 34.
      sgr.PutNumber(index < 8 ? base + index : base + 60 + index - 8);
    }
  }
}

// A frame larger than this may reach the terminal in more than one read (a network packet
// carries some 1400 bytes, ssh's own framing included): it goes inside the Sync strings.
constexpr std::size_t kOneRead = 1024;

// Two bytes a cell, glyph and attribute. RowDiffers reads eight bytes at a time, so this has to
// stay a multiple of eight or it would read past the row.
constexpr std::size_t kRowBytes = kColumns * 2;

// Whether two rows of cells differ, a word at a time.
bool RowDiffers(const std::uint8_t* a, const std::uint8_t* b) {
  std::uint64_t difference = 0;
  for (std::size_t at = 0; at < kRowBytes; at += sizeof difference) {
    std::uint64_t x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    difference |= x ^ y;
  }
  return difference != 0;
}

}  // namespace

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
      // Eight colours have no bright half, so bold stands for it: 0x1E gives foreground 6, bold,
      // on background 1.
      pen.bold = foreground >= 8;
      break;
    case TerminalProfile::Colours::None:
      // The colours are fixed so that attributes differing only in hue give equal pens; a
      // background other than black shows as reverse, so 0x1F is bold and reversed.
      pen.foreground = 7;
      pen.background = 0;
      pen.bold = foreground >= 8;
      pen.reverse = background != 0;
      break;
  }
  return pen;
}

// A blank keeps the text colour and boldness already in force, as neither can be seen: with a 0x1E
// pen a blank in 0x17 needs no sequence. A reversed blank is excepted because its text colour
// fills the cell.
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
  // The attribute may differ from the recorded one and still look the same, as on a blank; such a
  // cell is left alone. A different glyph code counts as a change even between two blanks.
  return (cell & 0xFF) != glyph ||
         !Shows(PenFor(static_cast<std::uint8_t>(cell >> 8)), glyph, attribute);
}

bool FrameWriter::Erasable(const Pen& pen) const {
  // Without bce a terminal erases to its own background, which only the monochrome pens use.
  return !pen.blink && !pen.reverse &&
         (profile_.backgroundColourErase || profile_.colours == TerminalProfile::Colours::None);
}

// Erasing to the end of the line or screen runs to the terminal's edge, not to kColumns or kRows.
// Where the terminal is larger, the pen must therefore look like a black blank, or its colour
// would spill outside the screen.
bool FrameWriter::ErasableBeyond(const Pen& pen, bool below) const {
  if (columns_ == kColumns && (!below || rows_ <= kRows)) return true;
  return Shows(pen, ' ', 0x07);
}

// Stores the screen's own attributes, which for a blank may differ from the pen that drew it but
// look alike. Call it only for cells that the bytes sent have brought up to date.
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
  // Bold, blink and reverse are turned off here by a full reset, which also drops the colours, so
  // they are sent again. With eight colours, going from 0x1E to 0x17 gives 0;37;44. Testing for an
  // unknown pen first keeps the later reads of shown_.pen valid.
  const bool reset = !shown_.pen || (shown_.pen->bold && !pen.bold) ||
                     (shown_.pen->blink && !pen.blink) || (shown_.pen->reverse && !pen.reverse);
  Sequence sgr;
  sgr.Put('\x1b');
  sgr.Put('[');
  // Where the next parameter goes: after a separator, unless it is the first.
  const auto next = [&]() -> Sequence& {
    if (sgr.Size() != 2) sgr.Put(';');
    return sgr;
  };
  if (reset) sgr.Put('0');
  if (pen.bold && (reset || !shown_.pen->bold)) next().Put('1');
  if (pen.blink && (reset || !shown_.pen->blink)) next().Put('5');
  if (pen.reverse && (reset || !shown_.pen->reverse)) next().Put('7');
  if (profile_.colours != TerminalProfile::Colours::None) {
    if (reset || pen.foreground != shown_.pen->foreground)
      PutColour(next(), profile_.colours, pen.foreground, 30);
    if (reset || pen.background != shown_.pen->background)
      PutColour(next(), profile_.colours, pen.background, 40);
  }
  if (reset && sgr.Size() == 3) {
    out += "\x1b[m";  // a reset alone needs no parameter
  } else {
    sgr.Put('m');
    sgr.AppendTo(out);
  }
  shown_.pen = pen;
}

void FrameWriter::MoveTo(std::string& out, int column, int row) {
  AppendMove(
      out, ShortestMove(shown_.cursorColumn, shown_.cursorRow, column, row, profile_.lineFeedDown));
  shown_.cursorColumn = column;
  shown_.cursorRow = row;
}

void FrameWriter::PutCell(std::string& out, int column, int row, std::uint8_t glyph,
                          std::uint8_t attribute) {
  const Glyph& bytes = glyphs_[glyph];
  const bool lastCell = column == columns_ && row == rows_;
  // Writing the bottom right cell could scroll the terminal, so automatic margins are off just
  // while it is written.
  const bool guarded = lastCell && !profile_.bottomRightSafe;
  SetPen(out, PenShowing(glyph, attribute));
  if (bytes.lineDrawing != shown_.lineDrawing) {
    out += bytes.lineDrawing ? profile_.lineDrawingOn : profile_.lineDrawingOff;
    shown_.lineDrawing = bytes.lineDrawing;
  }
  if (guarded) out += profile_.autoWrapOff;
  out.append(bytes.bytes.data(), bytes.size);
  if (guarded) out += profile_.autoWrapOn;
  // In the last column the cursor waits for the next character: its column is not certain,
  // nor its row where the terminal may already have wrapped.
  CursorAt(column + 1);
}

void FrameWriter::CursorAt(int column) {
  // Zero marks a coordinate as unknown; Rewrite refuses to start from an unknown column.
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

void FrameWriter::PlaceCursor(std::string& out, const Screen& screen) {
  const bool visible = screen.CursorVisible();
  const auto [column, row] = screen.RestingCell();
  // A cursor resting below the visible rows cannot be placed, so it is hidden instead.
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
  Frame(screen, out);
  return out;
}

void FrameWriter::Frame(const Screen& screen, std::string& out) {
  if (TooSmall()) {
    if (!shown_.notice) Notice(out);
    return;
  }
  // Only the rows that differ from the last frame's are looked at cell by cell: the last frame
  // left every other row as the terminal should show it. An idle program presents the same
  // screen many times a second.
  std::array<bool, kRows> changedRows{};
  bool changed = false;
  for (int row = 1; row <= kRows; ++row) {
    std::uint8_t* const last = shown_.screen.data() + Screen::Offset(1, row);
    const std::uint8_t* const cells = screen.Cells() + Screen::Offset(1, row);
    if (!RowDiffers(last, cells)) continue;
    std::memcpy(last, cells, kRowBytes);
    changedRows[static_cast<std::size_t>(row - 1)] = changed = true;
  }
  const CursorPlace place{screen.CursorVisible(), screen.RestingCell()};
  if (shown_.painted && place == shown_.place && !changed) return;
  shown_.place = place;
  const std::size_t start = out.size();
  out.reserve(start + kOneRead);
  // Read before Repaint, which sets painted; the loop below must still look at every visible row
  // after a clear.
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
  if (!profile_.syncBegin.empty() && (repaint || out.size() - start > kOneRead)) {
    // The caller's string may already hold bytes, so the opening goes where this frame began.
    out.insert(start, profile_.syncBegin);
    out += profile_.syncEnd;
  }
}

// The choice: every way of bringing a run of changed cells up to date, what each costs, and
// the one taken.

const FrameWriter::Option& FrameWriter::Cheapest(const Screen& screen, int row,
                                                 const Options& options) const {
  // The list must hold at least one option; AddWrites sees to that by always adding a plain write.
  const Option* best = &options.items[0];
  std::size_t bestCost = 0;
  // The cursor move after an option depends on where it leaves the cursor and on the next
  // change after its last column; options alike in both (a write and a repeat, a move and a
  // rewrite) share it, and where all are alike it decides nothing.
  bool alike = true;
  for (int i = 1; i < options.count; ++i) {
    const Option& option = options.items[static_cast<std::size_t>(i)];
    alike = alike && option.cursor == best->cursor && option.last == best->last;
  }
  int cursor = 0, last = -1;
  std::size_t move = 0;
  for (int i = 0; i < options.count; ++i) {
    const Option& option = options.items[static_cast<std::size_t>(i)];
    if (!alike && (option.cursor != cursor || option.last != last)) {
      cursor = option.cursor;
      last = option.last;
      const int next = NextChange(screen, row, last + 1);
      move = next <= kColumns
                 ? static_cast<std::size_t>(
                       ShortestMove(cursor, row, next, row, profile_.lineFeedDown).bytes)
                 : 0;
    }
    const std::size_t cost = option.bytes + move;
    // An option that avoids the guarded bottom right cell wins whatever it costs. Otherwise the
    // lower sum wins: writing six blanks up to the next change costs 6 bytes, while a 4-byte erase
    // and a 4-byte move cost 8. A tie keeps the earlier option.
    if (i == 0 || (best->guarded && !option.guarded) ||
        (best->guarded == option.guarded && cost < bestCost)) {
      best = &option;
      bestCost = cost;
    }
  }
  return *best;
}

int FrameWriter::NextChange(const Screen& screen, int row, int from) const {
  int next = from;
  while (next <= kColumns && !(Changed(screen, next, row) && Writable(next, row))) ++next;
  return next;
}

// Prices sending the glyphs between the cursor and the column again instead of moving over them,
// which works only where each looks right in the pen and character set in force. Two ASCII letters
// cost 2 bytes against 4 for Esc [ 2 C. At limit or above there is no result, so a tie goes to the
// move.
std::optional<std::size_t> FrameWriter::Rewrite(const Screen& screen, int row, int column,
                                                std::size_t limit) const {
  if (shown_.cursorRow != row || shown_.cursorColumn == 0 || shown_.cursorColumn >= column ||
      !shown_.pen)
    return std::nullopt;
  std::size_t bytes = 0;
  for (int c = shown_.cursorColumn; c < column; ++c) {
    const Glyph& glyph = glyphs_[screen.Glyph(c, row)];
    if (!Shows(*shown_.pen, screen.Glyph(c, row), screen.Attribute(c, row)) ||
        glyph.lineDrawing != shown_.lineDrawing)
      return std::nullopt;
    bytes += glyph.size;
    if (bytes >= limit) return std::nullopt;
  }
  return bytes;
}

void FrameWriter::Reach(std::string& out, const Screen& screen, int column, int row) {
  const CursorMove move =
      ShortestMove(shown_.cursorColumn, shown_.cursorRow, column, row, profile_.lineFeedDown);
  // A rewrite is offered only where it is shorter than the move, and then it is the cheaper.
  if (Rewrite(screen, row, column, static_cast<std::size_t>(move.bytes))) {
    for (int c = shown_.cursorColumn; c < column; ++c) {
      const Glyph& glyph = glyphs_[screen.Glyph(c, row)];
      out.append(glyph.bytes.data(), glyph.size);
    }
  } else {
    AppendMove(out, move);
  }
  shown_.cursorColumn = column;
  shown_.cursorRow = row;
}

// Needs shown_.pen already set. The run goes on to end over like cells, changed or not, while last
// marks the final changed one: with blanks in columns 5 to 20 and changes at 5 and 9, a write
// stops at 9 but end is 20.
FrameWriter::Run FrameWriter::RunFrom(const Screen& screen, int column, int row) const {
  Run run{column, row, screen.Glyph(column, row), column, column, column, false, 0};
  while (run.end < kColumns && screen.Glyph(run.end + 1, row) == run.glyph &&
         Shows(*shown_.pen, run.glyph, screen.Attribute(run.end + 1, row))) {
    ++run.end;
    if (Changed(screen, run.end, row)) run.last = run.end;
  }
  run.guarded = run.last == columns_ && row == rows_ && !profile_.bottomRightSafe;
  // The bottom right cell is left out when others come before it; after a write, Frame meets it
  // next as a run of its own.
  run.writeLast = run.guarded && run.last > column ? run.last - 1 : run.last;
  if (profile_.repeat) {
    const int count = run.writeLast - column + 1;
    const int writtenAfter =
        profile_.repeatWrapsOneEarly && run.writeLast == columns_ - 1 && count > 1 ? 1 : 0;
    // The first glyph is written and the rest repeated: ten cells give 9 repeats, or 8 with one
    // more glyph written after them where repeatWrapsOneEarly applies.
    run.repeats = count - 1 - writtenAfter;
  }
  return run;
}

void FrameWriter::AddWrites(const Run& run, Options& options) const {
  const std::size_t glyphBytes = glyphs_[run.glyph].size;
  const auto count = static_cast<std::size_t>(run.writeLast - run.column + 1);
  options.Add({Way::Write, count * glyphBytes, run.writeLast + 1, run.writeLast, run.guarded});
  if (run.repeats == 0) return;
  const std::size_t written = count - static_cast<std::size_t>(run.repeats);
  // Ten glyphs of 3 bytes cost 30 written out, against 3 + 4 = 7 with Esc [ 9 b.
  options.Add({Way::Repeat, written * glyphBytes + static_cast<std::size_t>(CsiBytes(run.repeats)),
               run.writeLast + 1, run.writeLast, run.guarded});
}

void FrameWriter::AddErases(const Screen& screen, const Run& run, Options& options) const {
  const Pen& pen = *shown_.pen;
  if (!Blank(run.glyph) || !Erasable(pen)) return;
  if (run.end == kColumns && !profile_.eraseLine.empty() && ErasableBeyond(pen, false)) {
    // Added before the line erase so that at equal cost it wins, as it clears the rows below as
    // well.
    if (ErasesBelow(screen, run.row))
      options.Add({Way::EraseBelow, profile_.eraseBelow.size(), run.column, kColumns, false});
    options.Add({Way::EraseLine, profile_.eraseLine.size(), run.column, kColumns, false});
  }
  if (profile_.eraseCharacters) {
    options.Add({Way::EraseCharacters,
                 static_cast<std::size_t>(CsiBytes(run.last - run.column + 1)), run.column,
                 run.last, false});
  }
}

// True only if every visible cell below is a blank that this pen shows and at least one needs
// changing; with no change there the line erase is enough.
bool FrameWriter::ErasesBelow(const Screen& screen, int row) const {
  if (profile_.eraseBelow.empty() || !ErasableBeyond(*shown_.pen, true)) return false;
  bool changed = false;
  for (int r = row + 1; r <= VisibleRows(); ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (!Blank(screen.Glyph(c, r)) || !Shows(*shown_.pen, ' ', screen.Attribute(c, r)))
        return false;
      changed = changed || Changed(screen, c, r);
    }
  }
  return changed;
}

int FrameWriter::WriteRun(std::string& out, const Screen& screen, int column, int row) {
  // The pen comes first because RunFrom and AddErases judge cells by it; its bytes are the same
  // for every option and so are left out of the prices.
  SetPen(out, PenShowing(screen.Glyph(column, row), screen.Attribute(column, row)));
  const Run run = RunFrom(screen, column, row);
  Options options;
  AddWrites(run, options);
  AddErases(screen, run, options);
  return Take(out, screen, run, Cheapest(screen, row, options));
}

int FrameWriter::Take(std::string& out, const Screen& screen, const Run& run,
                      const Option& option) {
  switch (option.way) {
    case Way::EraseBelow:
      out += profile_.eraseBelow;
      // The rows below were erased too; recording them keeps Frame from writing them again.
      for (int r = run.row + 1; r <= VisibleRows(); ++r) Record(screen, r, 1, kColumns);
      break;
    case Way::EraseLine:
      out += profile_.eraseLine;
      break;
    case Way::EraseCharacters:
      AppendCsi(out, run.last - run.column + 1, 'X');
      break;
    default: {
      // Esc [ n b repeats the character before it, so one glyph has to be written first.
      PutCell(out, run.column, run.row, run.glyph, screen.Attribute(run.column, run.row));
      int c = run.column + 1;
      if (option.way == Way::Repeat) {
        AppendCsi(out, run.repeats, 'b');
        c += run.repeats;
        CursorAt(c);
      }
      for (; c <= run.writeLast; ++c)
        PutCell(out, c, run.row, screen.Glyph(c, run.row), screen.Attribute(c, run.row));
    }
  }
  Record(screen, run.row, run.column, option.last);
  return option.last;
}

}  // namespace pulldown::console
