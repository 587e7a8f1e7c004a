#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pulldown::console {

// The bytes that show one code page 437 glyph on the terminal, and whether they belong to the
// terminal's line-drawing character set (switched on with smacs, off with rmacs).
struct GlyphBytes {
  std::string bytes;
  bool lineDrawing = false;
};

// How each of the 256 glyphs reaches the terminal. No glyph is ever sent as a control byte.
class GlyphEncoding {
 public:
  // Every glyph as its Unicode character in UTF-8 (code 0 as a blank).
  static GlyphEncoding Utf8();
  // For a locale without UTF-8: frame, shade and a few symbol glyphs from the terminal's
  // line-drawing set where its acsc capability (pairs of VT100 character and terminal
  // character) offers them, printable ASCII as itself, everything else an ASCII stand-in.
  static GlyphEncoding LineDrawing(std::string_view acsc);

  // The same with the frame and shade glyphs (176 to 218) as blanks: a screen reader or Braille
  // display would read each of them by name.
  GlyphEncoding ForScreenReaders() const;

  const GlyphBytes& operator[](std::uint8_t code) const { return glyphs_[code]; }

 private:
  std::array<GlyphBytes, 256> glyphs_;
};

}  // namespace pulldown::console
