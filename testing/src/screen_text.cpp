/*
 * Turns a screen's cells, a glyph byte and an attribute byte each, into golden text and back, and
 * compares two such texts. ToGolden writes the lettered form while there are letters enough for
 * the attributes, else plain hex rows; FromGolden chooses between the two readers by the first
 * line alone. DescribeDifference parses both texts into cell buffers and compares those, so a file
 * in one form can match a screen written in the other. The readers fill the caller's buffer as
 * they go, so after a false return it may be partly written.
 */
#include "pulldown_testing/screen_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "pulldown/console/cp437.h"

namespace pulldown::testing {
namespace {

using console::kColumns;
using console::kRows;

// FromGolden knows the lettered form by a first line equal to this one, byte for byte. Reword it
// and the golden files already written go to the hex reader, which refuses them for their number
// of lines.
constexpr std::string_view kHeader =
    "# Pulldown screen: each row's glyphs, under them one letter a cell naming its attribute";
constexpr std::string_view kLegendHeader =
    "# the attributes: letter, hex (background * 16 + text "
    "colour, + 128 to blink), colours";
// Every printable ASCII character but the row's frame '|' and the comment's '#'.
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "!\"$%&'()*+,-./:;<=>?@[\\]^_`{}~";

constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

// Splits at '\n' without adding an empty line for the newline that ends the text: "a\n\nb\n" gives
// "a", "" and "b". Blank lines inside are kept and count as lines for the readers, and a '\r'
// stays part of its line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Hex(std::uint8_t value) {
  char buffer[3];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

// Takes exactly two digits in either case, so "1f" and "1F" both give 1 * 16 + 15 = 31; other
// lengths and characters give no value.
std::optional<std::uint8_t> ParseHex(std::string_view digits) {
  if (digits.size() != 2) return std::nullopt;
  int value = 0;
  for (char digit : digits) {
    value *= 16;
    if (digit >= '0' && digit <= '9') {
      value += digit - '0';
    } else if (digit >= 'A' && digit <= 'F') {
      value += digit - 'A' + 10;
    } else if (digit >= 'a' && digit <= 'f') {
      value += digit - 'a' + 10;
    } else {
      return std::nullopt;
    }
  }
  return static_cast<std::uint8_t>(value);
}

// Columns and rows count from 1. The reference points into the caller's buffer, at the glyph byte;
// AttributeCell gives the byte right after it.
std::uint8_t& GlyphCell(std::uint8_t* cells, int column, int row) {
  return cells[console::Screen::Offset(column, row)];
}
std::uint8_t& AttributeCell(std::uint8_t* cells, int column, int row) {
  return cells[console::Screen::Offset(column, row) + 1];
}

std::string GlyphRow(const std::uint8_t* cells, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text += Utf8(console::Cp437ToUnicode(cells[console::Screen::Offset(column, row)]));
  return text;
}

// The glyphs of one row, or false when the text does not hold exactly 80 of them.
bool ParseGlyphs(std::string_view text, int row, std::uint8_t* cells) {
  std::size_t i = 0;
  for (int column = 1; column <= kColumns; ++column) {
    if (i >= text.size()) return false;
    const auto decoded = console::DecodeUtf8(text, i);
    std::optional<std::uint8_t> code;
    if (decoded) code = console::UnicodeToCp437(decoded->first);
    // A byte that does not decode is passed over alone and still fills one cell, so the loop moves
    // on with bad input. Such a byte, and a character code page 437 lacks, are stored as '?'.
    i += decoded ? decoded->second : 1;
    GlyphCell(cells, column, row) = code.value_or('?');
  }
  return i == text.size();
}

// Four characters for every row, " 1 |" to "25 |", the width of kAttributeLabel and of the ruler's
// margin, so that each letter stands under its glyph.
std::string RowLabel(int row) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%2d |", row);
  return buffer;
}
constexpr std::string_view kAttributeLabel = "   |";

// The first format: 25 rows of glyphs, then 25 rows of two hex digits a cell. Still read, and
// written for a screen of more attributes than there are letters.
bool FromHexRows(const std::vector<std::string>& lines, std::uint8_t* cells) {
  if (lines.size() != 2 * kRows) return false;
  for (int row = 1; row <= kRows; ++row) {
    if (!ParseGlyphs(lines[row - 1], row, cells)) return false;
    // The attribute rows follow all the glyph rows: row 1 has its glyphs in lines[0] and its
    // attributes in lines[25].
    const std::string& hex = lines[kRows + row - 1];
    if (hex.size() != 2 * kColumns) return false;
    for (int column = 1; column <= kColumns; ++column) {
      const auto value = ParseHex(std::string_view(hex).substr((column - 1) * 2, 2));
      if (!value) return false;
      AttributeCell(cells, column, row) = *value;
    }
  }
  return true;
}

std::string ToHexRows(const std::uint8_t* cells) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += GlyphRow(cells, row) + '\n';
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      text += Hex(cells[console::Screen::Offset(column, row) + 1]);
    text += '\n';
  }
  return text;
}

// Two lines of column numbers, tens above units: column 80 shows 8 over 0, column 81 would be past
// the frame. They begin with '#', so FromLetterRows skips them.
std::string Ruler() {
  std::string tens = "#  |", units = "#  |";
  for (int column = 1; column <= kColumns; ++column) {
    tens += column % 10 == 0 ? static_cast<char>('0' + column / 10 % 10) : ' ';
    units += static_cast<char>('0' + column % 10);
  }
  return tens + "|\n" + units + "|\n";
}

bool FromLetterRows(const std::vector<std::string>& all, std::uint8_t* cells) {
  std::vector<std::string_view> lines;
  // Comment lines may stand anywhere. No row or legend line is lost here, since row labels begin
  // with a space or a digit and '#' is not among kLetters.
  for (const std::string& line : all)
    if (!line.starts_with('#')) lines.emplace_back(line);
  if (lines.size() < 2 * kRows) return false;

  std::map<char, std::uint8_t> legend;
  for (std::size_t i = 2 * kRows; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // A legend line such as "B 1F white on blue" is read by position: the letter, a space, two hex
    // digits, then a space or the end. The words after that are for the reader and are not
    // checked.
    const auto value =
        line.size() >= 4 && line[1] == ' ' ? ParseHex(line.substr(2, 2)) : std::nullopt;
    if (!value || (line.size() > 4 && line[4] != ' ')) return false;
    // A letter defined twice makes the text invalid, whereas two letters may name the same
    // attribute.
    if (!legend.emplace(line[0], *value).second) return false;
  }

  for (int row = 1; row <= kRows; ++row) {
    const std::string_view glyphs = lines[2 * (row - 1)], letters = lines[2 * (row - 1) + 1];
    const std::string label = RowLabel(row);
    // The size test keeps the label's own '|' from passing as the closing frame too: for a bare "
    // 1 |" the length taken below would be 4 - 4 - 1 and wrap around.
    if (!glyphs.starts_with(label) || !glyphs.ends_with('|') || glyphs.size() < label.size() + 1)
      return false;
    if (!ParseGlyphs(glyphs.substr(label.size(), glyphs.size() - label.size() - 1), row, cells))
      return false;
    if (!letters.starts_with(kAttributeLabel) ||
        letters.size() != kAttributeLabel.size() + kColumns + 1 || !letters.ends_with('|'))
      return false;
    for (int column = 1; column <= kColumns; ++column) {
      const auto named = legend.find(letters[kAttributeLabel.size() + column - 1]);
      if (named == legend.end()) return false;
      AttributeCell(cells, column, row) = named->second;
    }
  }
  return true;
}

std::string DescribeCell(const std::uint8_t* cells, int at) {
  return "'" + Utf8(console::Cp437ToUnicode(cells[at])) + "' " + Hex(cells[at + 1]) + " " +
         AttributeName(cells[at + 1]);
}

}  // namespace

std::string Utf8(char32_t ch) {
  return console::EncodeUtf8(ch);
}

// The low four bits are the text colour, the next three the background and the top bit blinking.
// 0xCE gives 14, yellow, on 4, red, blinking.
std::string AttributeName(std::uint8_t attribute) {
  std::string name = std::string(kColourNames[attribute & 0x0F]) + " on " +
                     std::string(kColourNames[attribute >> 4 & 0x07]);
  if (attribute & 0x80) name += ", blinking";
  return name;
}

std::string RowText(const console::Screen& screen, int row) {
  return GlyphRow(screen.Cells(), row);
}

// Stops at the right edge instead of running into the next row: 5 cells from column 78 give 3
// glyphs.
std::string TextAt(const console::Screen& screen, int column, int row, int count) {
  std::string text;
  for (int at = column; at < column + count && at <= kColumns; ++at)
    text += Utf8(console::Cp437ToUnicode(screen.Glyph(at, row)));
  return text;
}

std::string RowBytes(const console::Screen& screen, int row, int first, int last) {
  std::string bytes;
  for (int column = first; column <= last; ++column)
    bytes += static_cast<char>(screen.Glyph(column, row));
  return bytes;
}

std::string ToGolden(const std::uint8_t* cells) {
  // The set is sorted, so letters go to attributes in ascending order and equal screens give equal
  // texts. An added attribute can shift the letters after it, which a comparison does not notice,
  // as it goes through each text's own legend.
  std::set<std::uint8_t> used;
  for (int at = 1; at < console::kCellBytes; at += 2) used.insert(cells[at]);
  if (used.size() > kLetters.size()) return ToHexRows(cells);

  std::map<std::uint8_t, char> letterOf;
  // The right side of an assignment is evaluated first, so size() is read before the new entry
  // exists: the first attribute gets index 0, 'A'.
  for (std::uint8_t attribute : used) letterOf[attribute] = kLetters[letterOf.size()];
  std::string text(kHeader);
  text += '\n';
  text += Ruler();
  for (int row = 1; row <= kRows; ++row) {
    text += RowLabel(row) + GlyphRow(cells, row) + "|\n";
    text += kAttributeLabel;
    for (int column = 1; column <= kColumns; ++column)
      text += letterOf[cells[console::Screen::Offset(column, row) + 1]];
    text += "|\n";
  }
  text += kLegendHeader;
  text += '\n';
  for (const auto& [attribute, letter] : letterOf)
    text += std::string(1, letter) + ' ' + Hex(attribute) + ' ' + AttributeName(attribute) + '\n';
  return text;
}

std::string ToGolden(const console::Screen& screen) {
  return ToGolden(screen.Cells());
}

bool FromGolden(std::string_view text, std::uint8_t* cells) {
  const std::vector<std::string> lines = Lines(text);
  if (!lines.empty() && lines.front() == kHeader) return FromLetterRows(lines, cells);
  return FromHexRows(lines, cells);
}

std::string DescribeDifference(std::string_view expected, std::string_view actual, Cells compare) {
  std::uint8_t want[console::kCellBytes]{}, got[console::kCellBytes]{};
  if (!FromGolden(expected, want)) return "the expected screen is not in the golden format";
  if (!FromGolden(actual, got)) return "the actual screen is not in the golden format";
  std::ostringstream out;
  for (int row = 1; row <= kRows; ++row) {
    // The cell lines are gathered apart because the row's heading, written before them, needs the
    // final count.
    std::ostringstream cellsOut;
    int rowDifferences = 0;
    for (int column = 1; column <= kColumns; ++column) {
      const int at = console::Screen::Offset(column, row);
      // On a blank the mask drops the four text colour bits and keeps background and blinking. A
      // space of 1F against one of 17 differs by 08, masked to 0, and is equal; against 2F it
      // differs by 30 and is reported.
      const int shown = compare == Cells::AsShown && want[at] == ' ' ? 0xF0 : 0xFF;
      if (want[at] == got[at] && ((want[at + 1] ^ got[at + 1]) & shown) == 0) continue;
      // Six cells a row are spelled out at most, but the count goes on to the end of the row.
      if (++rowDifferences <= 6) {
        cellsOut << "  (" << column << "," << row << ") expected " << DescribeCell(want, at)
                 << ", got " << DescribeCell(got, at) << "\n";
      }
    }
    if (rowDifferences == 0) continue;
    out << "row " << row << " (" << rowDifferences << " cells differ)\n"
        << "  expected |" << GlyphRow(want, row) << "|\n"
        << "  actual   |" << GlyphRow(got, row) << "|\n"
        << cellsOut.str();
  }
  return out.str();
}

std::string CheckGolden(const console::Screen& screen, const std::string& path) {
  const std::string actual = ToGolden(screen);
  const char* update = std::getenv("PULLDOWN_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream file(path, std::ios::binary);
    file << actual;
    // Closed before the test, so that a failure to flush the last buffered bytes is reported as
    // well.
    file.close();
    if (!file) return "could not write the golden screen " + path;
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return "no golden screen at " + path + " (write it with PULLDOWN_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << file.rdbuf();
  std::string difference = DescribeDifference(expected.str(), actual);
  // An empty difference must stay empty, since that is what tells the caller of a match.
  if (!difference.empty()) difference = path + ":\n" + difference;
  return difference;
}

}  // namespace pulldown::testing
