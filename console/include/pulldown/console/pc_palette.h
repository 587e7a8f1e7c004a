/*
 * Gives two tables that turn a 4-bit colour number into what a terminal can be told: an RGB triple
 * or an index into the 256-colour palette. Both share one order, in which bit 0 adds blue, bit 1
 * green, bit 2 red and bit 3 brightness, so 4 is {170, 0, 0} and 124. Colour 6 departs from the
 * pattern with a green of 85, not 170.
 */
#pragma once

#include <array>
#include <cstdint>

namespace pulldown::console {

struct Rgb {
  // The order of the fields matters: the table below fills them by position.
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 colours as a PC's text mode shows them.
inline constexpr std::array<Rgb, 16> kPcPalette = {{{0, 0, 0},
                                                    {0, 0, 170},
                                                    {0, 170, 0},
                                                    {0, 170, 170},
                                                    {170, 0, 0},
                                                    {170, 0, 170},
                                                    {170, 85, 0},
                                                    {170, 170, 170},
                                                    {85, 85, 85},
                                                    {85, 85, 255},
                                                    {85, 255, 85},
                                                    {85, 255, 255},
                                                    {255, 85, 85},
                                                    {255, 85, 255},
                                                    {255, 255, 85},
                                                    {255, 255, 255}}};

// The entries of the 256-colour palette nearest to each of them.
inline constexpr std::array<int, 16> kPcPalette256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                                      240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace pulldown::console
