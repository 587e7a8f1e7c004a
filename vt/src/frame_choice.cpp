// The frame writer's choice: every way it has of bringing a run of changed cells up to date,
// what each costs, and the one it takes.

#include "control_sequences.h"
#include "pulldown/console/frame_writer.h"

namespace pulldown::console {

// Charges each option its own bytes plus the move from where it leaves the cursor to the row's
// next change, so a longer sequence that ends better placed can win. An unguarded option beats a
// guarded one at any cost; otherwise a tie goes to the one added first. Needs at least one option.
const FrameWriter::Option& FrameWriter::Cheapest(const Screen& screen, int row,
                                                 const Options& options) const {
  const Option* best = &options.items[0];
  if (options.count == 1) return *best;
  std::size_t bestCost = 0;
  int from = -1, next = 0;  // the last search for the row's next change
  for (int i = 0; i < options.count; ++i) {
    const Option& option = options.items[static_cast<std::size_t>(i)];
    // Options in a row often end at the same column, so the search is repeated only when the end
    // differs.
    if (option.last + 1 != from) {
      from = option.last + 1;
      next = NextChange(screen, row, from);
    }
    std::size_t cost = option.bytes;
    if (next <= kColumns) cost += MoveBetween(option.cursor, row, next, row).size();
    if (i == 0 || (best->guarded && !option.guarded) ||
        (best->guarded == option.guarded && cost < bestCost)) {
      best = &option;
      bestCost = cost;
    }
  }
  return *best;
}

// Gives kColumns + 1 when nothing further in the row needs writing, which Cheapest takes as no
// onward move to pay for.
int FrameWriter::NextChange(const Screen& screen, int row, int from) const {
  int next = from;
  while (next <= kColumns && !(Changed(screen, next, row) && Writable(next, row))) ++next;
  return next;
}

// Moves the cursor right by printing again the cells it passes: two one-byte glyphs cost 2 bytes
// against 4 for ESC [ 2 C. This works only on the same row, with the cursor's column known and the
// current pen and line-drawing state fitting each cell. It gives up once the text is as long as
// the limit.
std::optional<std::string> FrameWriter::Rewrite(const Screen& screen, int row, int column,
                                                std::size_t limit) const {
  if (shown_.cursorRow != row || shown_.cursorColumn == 0 || shown_.cursorColumn >= column ||
      !shown_.pen)
    return std::nullopt;
  std::string out;
  for (int c = shown_.cursorColumn; c < column; ++c) {
    const GlyphBytes& bytes = profile_.glyphs[screen.Glyph(c, row)];
    if (!Shows(*shown_.pen, screen.Glyph(c, row), screen.Attribute(c, row)) ||
        bytes.lineDrawing != shown_.lineDrawing)
      return std::nullopt;
    out += bytes.bytes;
    if (out.size() >= limit) return std::nullopt;
  }
  return out;
}

void FrameWriter::Reach(std::string& out, const Screen& screen, int column, int row) {
  const std::string move = MoveBytes(column, row);
  const std::optional<std::string> rewrite = Rewrite(screen, row, column, move.size());
  Options options;
  // Both options leave the cursor on the target and so share the same onward cost; a rewrite,
  // already held below the move's length, wins whenever there is one.
  options.Add({Way::Move, move.size(), column, column - 1, false});
  if (rewrite) options.Add({Way::Rewrite, rewrite->size(), column, column - 1, false});
  out += Cheapest(screen, row, options).way == Way::Rewrite ? *rewrite : move;
  shown_.cursorColumn = column;
  shown_.cursorRow = row;
}

// Extends over equal glyphs that the current pen shows correctly, so the pen must be set first.
// The field end reaches as far as they go, last only to the final changed cell: with blanks in
// columns 5 to 9 and changes at 5 and 7, end is 9 and last is 7.
FrameWriter::Run FrameWriter::RunFrom(const Screen& screen, int column, int row) const {
  Run run{column, row, screen.Glyph(column, row), column, column, column, false, 0};
  while (run.end < kColumns && screen.Glyph(run.end + 1, row) == run.glyph &&
         Shows(*shown_.pen, run.glyph, screen.Attribute(run.end + 1, row))) {
    ++run.end;
    if (Changed(screen, run.end, row)) run.last = run.end;
  }
  // Writing the bottom-right cell can scroll the terminal, so a guarded run stops one cell short,
  // unless that cell is the whole run.
  run.guarded = run.last == columns_ && row == rows_ && !profile_.bottomRightSafe;
  run.writeLast = run.guarded && run.last > column ? run.last - 1 : run.last;
  if (profile_.repeat) {
    const int count = run.writeLast - column + 1;
    // Where a repeat would wrap early, the last cell is written plainly: with 80 columns, a run
    // from 70 to 79 is one glyph, 8 repeats and one more glyph.
    const int writtenAfter =
        profile_.repeatWrapsOneEarly && run.writeLast == columns_ - 1 && count > 1 ? 1 : 0;
    run.repeats = count - 1 - writtenAfter;
  }
  return run;
}

void FrameWriter::AddWrites(const Run& run, Options& options) const {
  const std::size_t glyphBytes = profile_.glyphs[run.glyph].bytes.size();
  const auto count = static_cast<std::size_t>(run.writeLast - run.column + 1);
  options.Add({Way::Write, count * glyphBytes, run.writeLast + 1, run.writeLast, run.guarded});
  if (run.repeats == 0) return;
  const std::size_t written = count - static_cast<std::size_t>(run.repeats);
  // Ten one-byte glyphs cost 5 bytes this way, one glyph and ESC [ 9 b, against 10 written out.
  options.Add({Way::Repeat, written * glyphBytes + Csi(run.repeats, 'b').size(), run.writeLast + 1,
               run.writeLast, run.guarded});
}

// Erasing puts no glyph in the corner cell, so these options are unguarded and beat a guarded
// write. They leave the cursor at the run's start, which Cheapest charges for.
void FrameWriter::AddErases(const Screen& screen, const Run& run, Options& options) const {
  const Pen& pen = *shown_.pen;
  if (!Blank(run.glyph) || !Erasable(pen)) return;
  // Erasing the line clears everything to its right, so the blanks must reach the last column.
  if (run.end == kColumns && !profile_.eraseLine.empty() && ErasableBeyond(pen, false)) {
    if (ErasesBelow(screen, run.row))
      options.Add({Way::EraseBelow, profile_.eraseBelow.size(), run.column, kColumns, false});
    options.Add({Way::EraseLine, profile_.eraseLine.size(), run.column, kColumns, false});
  }
  if (profile_.eraseCharacters) {
    options.Add({Way::EraseCharacters, Csi(run.last - run.column + 1, 'X').size(), run.column,
                 run.last, false});
  }
}

// True only if every visible cell below is to be a blank the current pen shows, and at least one
// of them has changed; otherwise erasing the line does as much.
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

// The pen is set first because the run and its erases are judged by it. The cursor must already be
// at the column, since erases act from there. Returns the last column dealt with.
int FrameWriter::WriteRun(std::string& out, const Screen& screen, int column, int row) {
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
      // The rows below are now up to date too; the run's own row is recorded at the end, as for
      // the other ways.
      for (int r = run.row + 1; r <= VisibleRows(); ++r) Record(screen, r, 1, kColumns);
      break;
    case Way::EraseLine:
      out += profile_.eraseLine;
      break;
    case Way::EraseCharacters:
      out += Csi(run.last - run.column + 1, 'X');
      break;
    default: {
      PutCell(out, run.column, run.row, run.glyph, screen.Attribute(run.column, run.row));
      int c = run.column + 1;
      if (option.way == Way::Repeat) {
        out += Csi(run.repeats, 'b');
        c += run.repeats;
        // The repeat moved the cursor without PutCell, so its new column is noted before any cell
        // is written after it.
        CursorAt(c);
      }
      for (; c <= run.writeLast; ++c)
        PutCell(out, c, run.row, screen.Glyph(c, run.row), screen.Attribute(c, run.row));
    }
  }
  // Recorded only as far as the option reached: a corner cell left out of a guarded run is not
  // recorded as shown.
  Record(screen, run.row, run.column, option.last);
  return option.last;
}

}  // namespace pulldown::console
