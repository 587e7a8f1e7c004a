#pragma once

// Small helpers the drawing operations share.

#include <string>
#include <string_view>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"
#include "pulldown/variables.h"

namespace pulldown::detail {

using namespace console::colours;
namespace keys = console::keys;

// A colour setting reaches the console as its low byte.
inline void Fore(Integer colour) {
  console::SetForeground(static_cast<std::uint8_t>(colour));
}
inline void Back(Integer colour) {
  console::SetBackground(static_cast<std::uint8_t>(colour));
}
inline void At(Integer column, Integer row) {
  console::MoveCursor(column, row);
}
inline void Put(Character c) {
  console::WriteChar(c);
}
inline void Put(std::string_view text) {
  console::WriteText(text);
}
inline void PutRepeated(Character c, int times) {
  for (int i = 0; i < times; ++i) console::WriteChar(c);
}

// Every text is drawn from at most its first 80 characters.
inline std::string_view First80(std::string_view text) {
  return text.substr(0, 80);
}

// Only a to z change: a hot letter is compared with the key upper-cased this way.
inline Character UpCase(Character c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Character>(c - 'a' + 'A') : c;
}

// A title's whole text as the bar shows it: its hot letter, then its text, cut to 80.
std::string FullTitle(int title);

// The program's title in the top line of the bar's frame: the standard and basic editions' look.
void DrawFrameTitle();

inline constexpr Character kTopLeft = 218, kHorizontal = 196, kTopRight = 191, kVertical = 179,
                           kBottomLeft = 192, kBottomRight = 217, kTeeDown = 194, kShade = 177;

}  // namespace pulldown::detail
