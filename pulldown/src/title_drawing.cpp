/*
 * Draws a menu title on row 2, highlighted or plain. DrawTitle takes the hot key separately to
 * give it HotColor.
 */
#include "drawing.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

void HighlightTitle(std::string_view Text, Integer Column) {
  console::SetFocus(Column, 2);
  if (IsColorDisplay()) {
    Fore(TextFore);
    Back(SelectBack);
    At(Column, 2);
    Put(Text);
    Back(MenuBack);
  } else {
    // Without colour the highlight is MenuBack on SelectBack, and both stay set afterwards.
    Fore(MenuBack);
    Back(SelectBack);
    At(Column, 2);
    Put(Text);
  }
}

void DrawTitle(Character HotKey, std::string_view Text, Integer Column) {
  const std::string_view text = First80(Text);
  Fore(HotColor);
  Back(MenuBack);
  At(Column, 2);
  Put(HotKey);
  Fore(TextFore);
  Put(text);
}

}  // namespace pulldown
