#include "repeat_probe.h"

#include <cstdint>

namespace pulldown::console::repeat_probe {

namespace {
constexpr std::uint8_t kSingleHorizontalLine = 196;  // ─
}  // namespace

std::string Query(const TerminalProfile& profile) {
  const GlyphBytes& glyph = profile.glyphs[kSingleHorizontalLine];
  std::string query = glyph.bytes + "\x1b[2b";
  if (glyph.lineDrawing) query = profile.lineDrawingOn + query + profile.lineDrawingOff;
  return "\x1b[2H" + query + "\x1b[6n";
}

bool Repeated(const DecodedInput::QueryAnswers& answers) {
  return answers.cursorRow == 2 && answers.cursorColumn == 4;
}

}  // namespace pulldown::console::repeat_probe
