#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pulldown::console {

// The Unicode glyph of a code page 437 code; codes 0-31 and 127 are their glyphs (☺ ♥ ⌂ ...),
// code 0 a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 code that shows a Unicode character, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// A character as UTF-8 bytes.
std::string EncodeUtf8(char32_t ch);
// The character that starts at text[at] and its length in bytes, or nothing when the bytes there
// are not well-formed UTF-8.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace pulldown::console
