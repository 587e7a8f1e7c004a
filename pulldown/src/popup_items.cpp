/*
 * Draws one pop-up entry, highlighted or plain, as the hot key followed by the text padded by
 * EntryText. The plain form ends with MenuBack as background, while the highlighted form leaves
 * its own background set.
 */
#include "cell_writing.h"
#include "drawing.h"
#include "pulldown/operations.h"

// The full edition's own pop-up entry drawing, with the colours as arguments.
namespace pulldown {
using namespace detail;

#if PULLDOWN_EDITION == PULLDOWN_FULL
void HighlightPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                        std::string_view Text) {
  const std::string entry = EntryText(Text, Width);
  console::SetFocus(Column, Row);
  Fore(kBlack);
  Back(HotColor);
  if (!IsColorDisplay()) Back(kLightGrey);
  At(Column, Row);
  Put(HotKey);
  Put(entry);
  Fore(TextFore);
}

void DrawPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text, Integer ItemFore, Integer BoxBack) {
  const std::string entry = EntryText(Text, Width);
  Fore(HotColor);
  Back(BoxBack);
  // Without a colour display the caller's colours give way to light grey text on black, the
  // reverse of the highlight.
  if (!IsColorDisplay()) {
    ItemFore = kLightGrey;
    Back(kBlack);
  }
  At(Column, Row);
  Put(HotKey);
  Fore(ItemFore);
  Put(entry);
  Fore(TextFore);
  Back(MenuBack);
}
#endif

}  // namespace pulldown
