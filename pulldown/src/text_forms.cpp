/*
 * Builds a title's full text, hot key first, passed through First80.
 */
#include "drawing.h"

namespace pulldown::detail {

std::string FullTitle(int title) {
  std::string full(1, static_cast<char>(TitleHotKeys[title]));
  full += TitleTexts[title].View();
  return std::string(First80(full));
}

}  // namespace pulldown::detail
