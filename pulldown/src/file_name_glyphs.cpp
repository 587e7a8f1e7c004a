#include "file_name_glyphs.h"

#include <cstdint>
#include <optional>

#include "console/cp437.h"

namespace pulldown::detail {
namespace {

// The character that starts at text[i] and its length in bytes, or nothing when the bytes there
// are not well-formed UTF-8.
std::optional<std::pair<char32_t, std::size_t>> DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  if (lead < 0x80) return std::pair{static_cast<char32_t>(lead), std::size_t{1}};
  std::size_t length;
  char32_t ch;
  char32_t least;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3Fu);
  }
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return std::pair{ch, length};
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

std::string NameGlyphs(std::string_view utf8Name) {
  std::string glyphs;
  for (std::size_t i = 0; i < utf8Name.size();) {
    const auto decoded = DecodeAt(utf8Name, i);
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
    glyphs.resize(static_cast<std::size_t>(width - 1));
    glyphs += kCutMark;
  }
  return glyphs;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    AppendUtf8(out, code < 0x80 ? char32_t{code} : console::Cp437ToUnicode(code));
  }
  return out;
}

}  // namespace pulldown::detail
