#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pulldown::pictures {

// The colour each of the 16 PC colours is shown in, as SVG colours.
using Palette = std::array<const char*, 16>;
// The PC's own.
extern const Palette kPcColours;
// xterm's default 16 colours, where a terminal's own palette draws the PC colours.
extern const Palette kXtermColours;

// A screen of 80 x 25 cells (character, attribute; the saved-screen layout) as an SVG picture:
// each cell a rectangle of its background, its glyph in its text colour, in the palette.
// Line and block characters are drawn as shapes, so frames join whatever font shows the text.
std::string ScreenToSvg(const std::uint8_t* cells, const std::string& title,
                        const Palette& palette = kPcColours);

}  // namespace pulldown::pictures
