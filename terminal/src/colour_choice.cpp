#include "colour_choice.h"

namespace pulldown::console {

TerminalProfile::Colours ChooseColours(const ColourFacts& facts) {
  using Colours = TerminalProfile::Colours;
  const Colours own = facts.colours >= 16 ? Colours::Sixteen : Colours::Eight;
  if (facts.palette == "terminal") return own;
  if (facts.directColour) return Colours::Direct;
  if (facts.colours < 256) return own;
  // COLORTERM comes from the terminal emulator and outlives a TERM set for something in
  // between, so it counts only where terminfo agrees the terminal is a modern one and nothing
  // in between is known to drop what the emulator could show (tmux passes it on).
  if (facts.insideGnuScreen) return Colours::Indexed256;
  if (facts.colourTerm == "truecolor" || facts.colourTerm == "24bit") return Colours::Direct;
  return Colours::Indexed256;
}

}  // namespace pulldown::console
