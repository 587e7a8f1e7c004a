#pragma once

#include <cstdint>
#include <optional>

namespace console {

// The Unicode glyph of a code page 437 code; codes 0-31 and 127 are their glyphs (☺ ♥ ⌂ ...),
// code 0 a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 code that shows a Unicode character, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace console
