#include "repeat_probe.h"

#include <cstdint>

namespace pulldown::console::repeat_probe {

namespace {
constexpr std::uint8_t kSingleHorizontalLine = 196;  // ─
// The row the probe writes on, and the least columns it needs (a narrower terminal is not
// trusted with repeats).
constexpr int kRow = 2, kLeastColumns = 5;
}  // namespace

std::string Query(const TerminalProfile& profile, int columns) {
  const GlyphBytes& glyph = profile.glyphs[kSingleHorizontalLine];
  std::string query = glyph.bytes + "\x1b[2b";
  if (glyph.lineDrawing) query = profile.lineDrawingOn + query + profile.lineDrawingOff;
  query += ' ';  // on the last column, or the next row where the repeat wrapped early
  const int first = columns >= kLeastColumns ? columns - 3 : 1;
  return "\x1b[" + std::to_string(kRow) + ";" + std::to_string(first) + "H" + query + "\x1b[6n";
}

Answer Repeated(const DecodedInput::QueryAnswers& answers, int columns) {
  if (columns < kLeastColumns) return Answer::NoRepeat;
  if (answers.cursorRow == kRow && answers.cursorColumn == columns) return Answer::Repeats;
  if (answers.cursorRow == kRow + 1 && answers.cursorColumn == 2)
    return Answer::RepeatsWrappingOneEarly;
  return Answer::NoRepeat;
}

}  // namespace pulldown::console::repeat_probe
