#pragma once

#include <array>

namespace pulldown::console {

// How the bytes a terminal sends above 127 are read: as UTF-8, or one byte to a character of a
// single-byte set (ISO-8859-1 and the like).
struct InputCharacterSet {
  bool utf8 = true;
  // In a single-byte set, the character (Unicode) of each byte 128 to 255; 0 for a byte the
  // set has no character for.
  std::array<char32_t, 128> upperHalf{};
};

// The character set of the C library's current character type locale (LC_CTYPE). A set with
// nothing above 127 (the C locale's ASCII) reads UTF-8, as do multi-byte sets other than UTF-8.
InputCharacterSet LocaleCharacterSet();

}  // namespace pulldown::console
