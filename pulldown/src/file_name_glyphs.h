#pragma once

// File names as the system stores them (UTF-8 bytes) and as the screen shows them (code page
// 437 glyphs, one cell each).

#include <string>
#include <string_view>

namespace pulldown::detail {

// Drawn for a character that has no code page 437 glyph and for a byte that is not UTF-8.
inline constexpr char kNoGlyph = '?';
// Drawn in a name's last cell when the name is cut to fit its place.
inline constexpr char kCutMark = static_cast<char>(175);  // »

// One code page 437 code per character of the name; control characters keep their codes, which
// the console draws as glyphs.
std::string NameGlyphs(std::string_view utf8Name);
// At most width cells of the glyphs; a longer name ends in kCutMark.
std::string FitName(std::string glyphs, int width);
// Typed code page 437 text as the file system spells it.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace pulldown::detail
