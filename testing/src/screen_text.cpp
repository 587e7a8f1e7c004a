#include "pulldown_testing/screen_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "pulldown/console/cp437.h"

namespace pulldown::testing {
namespace {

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

}  // namespace

std::string Utf8(char32_t ch) {
  return console::EncodeUtf8(ch);
}

std::string RowText(const console::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= console::kColumns; ++column)
    text += Utf8(console::Cp437ToUnicode(screen.Glyph(column, row)));
  return text;
}

std::string TextAt(const console::Screen& screen, int column, int row, int count) {
  std::string text;
  for (int at = column; at < column + count && at <= console::kColumns; ++at)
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
  std::string text;
  for (int row = 0; row < console::kRows; ++row) {
    for (int column = 0; column < console::kColumns; ++column)
      text += Utf8(console::Cp437ToUnicode(cells[(row * console::kColumns + column) * 2]));
    text += '\n';
  }
  for (int row = 0; row < console::kRows; ++row) {
    for (int column = 0; column < console::kColumns; ++column)
      text += Hex(cells[(row * console::kColumns + column) * 2 + 1]);
    text += '\n';
  }
  return text;
}

std::string ToGolden(const console::Screen& screen) {
  return ToGolden(screen.Cells());
}

bool FromGolden(std::string_view text, std::uint8_t* cells) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.size() != 2 * console::kRows) return false;
  for (int row = 0; row < console::kRows; ++row) {
    std::size_t i = 0;
    for (int column = 0; column < console::kColumns; ++column) {
      if (i >= lines[row].size()) return false;
      const auto decoded = console::DecodeUtf8(lines[row], i);
      std::optional<std::uint8_t> code;
      if (decoded) code = console::UnicodeToCp437(decoded->first);
      i += decoded ? decoded->second : 1;
      cells[(row * console::kColumns + column) * 2] = code.value_or('?');
    }
    const std::string& hex = lines[console::kRows + row];
    if (hex.size() != 2 * console::kColumns) return false;
    for (int column = 0; column < console::kColumns; ++column) {
      cells[(row * console::kColumns + column) * 2 + 1] =
          static_cast<std::uint8_t>(std::strtoul(hex.substr(column * 2, 2).c_str(), nullptr, 16));
    }
  }
  return true;
}

std::string DescribeDifference(std::string_view expected, std::string_view actual) {
  if (expected == actual) return {};
  std::uint8_t want[console::kCellBytes]{}, got[console::kCellBytes]{};
  if (!FromGolden(expected, want)) return "the expected screen is not in the golden format";
  if (!FromGolden(actual, got)) return "the actual screen is not in the golden format";
  std::ostringstream out;
  int differences = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    std::ostringstream cellsOut;
    int rowDifferences = 0;
    for (int column = 1; column <= console::kColumns; ++column) {
      const int at = console::Screen::Offset(column, row);
      if (want[at] == got[at] && want[at + 1] == got[at + 1]) continue;
      if (++rowDifferences <= 6) {
        cellsOut << "  (" << column << "," << row << ") expected '"
                 << Utf8(console::Cp437ToUnicode(want[at])) << "' " << Hex(want[at + 1])
                 << ", got '" << Utf8(console::Cp437ToUnicode(got[at])) << "' " << Hex(got[at + 1])
                 << "\n";
      }
    }
    if (rowDifferences == 0) continue;
    differences += rowDifferences;
    const std::vector<std::string> wantLines = Lines(expected), gotLines = Lines(actual);
    out << "row " << row << " (" << rowDifferences << " cells differ)\n"
        << "  expected |" << wantLines[row - 1] << "|\n"
        << "  actual   |" << gotLines[row - 1] << "|\n"
        << cellsOut.str();
  }
  if (differences == 0) return "the screens differ only in their text form";
  return out.str();
}

std::string CheckGolden(const console::Screen& screen, const std::string& path) {
  const std::string actual = ToGolden(screen);
  const char* update = std::getenv("PULLDOWN_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream file(path, std::ios::binary);
    file << actual;
    file.close();
    if (!file) return "could not write the golden screen " + path;
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return "no golden screen at " + path + " (write it with PULLDOWN_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << file.rdbuf();
  std::string difference = DescribeDifference(expected.str(), actual);
  if (!difference.empty()) difference = path + ":\n" + difference;
  return difference;
}

}  // namespace pulldown::testing
