#pragma once

#include <string_view>

#include "pulldown/console/frame_writer.h"

namespace pulldown::console {

// What the terminal and the user say about colours.
struct ColourFacts {
  int colours = 0;               // terminfo's colors
  bool directColour = false;     // terminfo's RGB or Tc flag
  std::string_view colourTerm;   // COLORTERM
  bool insideGnuScreen = false;  // STY set: GNU screen 4 drops 24-bit colours
  std::string_view palette;      // PULLDOWN_PALETTE
};

// How a colour text mode draws the PC colours: in the PC's own palette where the terminal has
// 256 colours or direct colour, unless the user asks for the terminal's own palette.
TerminalProfile::Colours ChooseColours(const ColourFacts& facts);

}  // namespace pulldown::console
