/*
 * Builds a single-quoted, escaped copy of a text, one byte at a time.
 */
#include "quoted_text.h"

namespace pulldown::console {

std::string Quoted(std::string_view text) {
  static constexpr std::string_view kNamed = "\n\r\t\x1b'\\", kLetters = "nrte'\\";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text) {
    // Unsigned, because plain char may be negative: 0x9b must fail the printable test and index
    // kHex with 9 and 11.
    const auto byte = static_cast<unsigned char>(c);
    if (const std::size_t named = kNamed.find(c); named != std::string_view::npos) {
      out += '\\';
      out += kLetters[named];
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out + "'";
}

}  // namespace pulldown::console
