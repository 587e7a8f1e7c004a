/*
 * Builds the strings drawn for entries and titles.
 */
#include "drawing.h"

namespace pulldown::detail {

std::string EntryText(std::string_view text, Integer width) {
  std::string entry(First80(text));
  // The hot key takes one cell, so width 12 pads the text to 11; longer text is not cut to the
  // width.
  if (static_cast<int>(entry.size()) + 1 < width)
    entry.resize(static_cast<std::size_t>(width - 1), ' ');
  return entry;
}

std::string FullTitle(int title) {
  std::string full(1, static_cast<char>(TitleHotKeys[title]));
  full += TitleTexts[title].View();
  return std::string(First80(full));
}

}  // namespace pulldown::detail
