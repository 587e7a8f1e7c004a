#pragma once

// Screens as text, for tests. The golden format (docs/reference.md, "Golden screens"): a header
// line, then for each row its 80 glyphs (UTF-8) and under them one letter a cell naming the
// cell's attribute, then the legend of the letters. The first format, 25 lines of glyphs then
// 25 lines of attributes in hex, is still read.

#include <cstdint>
#include <string>
#include <string_view>

#include "pulldown/console/screen.h"

namespace pulldown::testing {

std::string Utf8(char32_t ch);
// An attribute in words: "white on blue", "yellow on red, blinking".
std::string AttributeName(std::uint8_t attribute);
// One row's glyphs as UTF-8, or the code page 437 bytes of columns first..last.
std::string RowText(const console::Screen& screen, int row);
// The glyphs of `count` cells from (column, row) as UTF-8, to compare with a text as shown.
std::string TextAt(const console::Screen& screen, int column, int row, int count);
std::string RowBytes(const console::Screen& screen, int row, int first = 1, int last = 80);

std::string ToGolden(const console::Screen& screen);
std::string ToGolden(const std::uint8_t* cells);
// Fills a cell buffer from the golden format; false when the text is not in that format.
bool FromGolden(std::string_view text, std::uint8_t* cells);

// How cells are compared: exactly, or as a terminal shows them, where a blank has no text colour.
enum class Cells { Exactly, AsShown };
// Empty when the two golden texts are equal, else a readable account of the cells that differ.
std::string DescribeDifference(std::string_view expected, std::string_view actual,
                               Cells compare = Cells::Exactly);

// Compares the screen with the golden file at path. With PULLDOWN_UPDATE_GOLDEN=1 in the
// environment the file is written instead. Empty on a match, else the difference.
std::string CheckGolden(const console::Screen& screen, const std::string& path);

}  // namespace pulldown::testing
