/*
 * Converts names between UTF-8 and code page 437. NameGlyphs yields one byte for each decoded
 * character, which lets FitName treat the string's size as a number of screen cells; Cp437ToUtf8
 * goes the other way for typed text.
 */
#include "file_name_glyphs.h"

#include <cstdint>
#include <optional>

#include "pulldown/console/cp437.h"

namespace pulldown::detail {

std::string NameGlyphs(std::string_view utf8Name) {
  std::string glyphs;
  for (std::size_t i = 0; i < utf8Name.size();) {
    const auto decoded = console::DecodeUtf8(utf8Name, i);
    // A bad byte costs one mark and one step, so the loop moves on and can pick up at the next
    // valid character.
    if (!decoded) {
      glyphs += kNoGlyph;
      ++i;
      continue;
    }
    const auto [ch, length] = *decoded;
    if (ch < 0x80) {
      glyphs += static_cast<char>(ch);
    } else if (const auto code = console::UnicodeToCp437(ch)) {
      glyphs += static_cast<char>(*code);
    } else {
      glyphs += kNoGlyph;
    }
    i += length;
  }
  return glyphs;
}

std::string FitName(std::string glyphs, int width) {
  if (width < 1) return {};
  if (static_cast<int>(glyphs.size()) > width) {
    // One cell is kept for the mark: eight glyphs at width 5 become four and the mark, and width 1
    // leaves the mark alone.
    glyphs.resize(static_cast<std::size_t>(width - 1));
    glyphs += kCutMark;
  }
  return glyphs;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, codes from 128 up are negative and would pass the test below as ASCII
    // without this cast.
    const auto code = static_cast<std::uint8_t>(c);
    out += console::EncodeUtf8(code < 0x80 ? char32_t{code} : console::Cp437ToUnicode(code));
  }
  return out;
}

}  // namespace pulldown::detail
