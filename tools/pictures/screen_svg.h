#pragma once

#include <cstdint>
#include <string>

namespace pulldown::pictures {

// A screen of 80 x 25 cells (character, attribute; the saved-screen layout) as an SVG picture:
// each cell a rectangle of its background, its glyph in its text colour, in the 16 PC colours.
// Line and block characters are drawn as shapes, so frames join whatever font shows the text.
std::string ScreenToSvg(const std::uint8_t* cells, const std::string& title);

}  // namespace pulldown::pictures
