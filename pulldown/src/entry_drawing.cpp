/*
 * Draws one menu entry, its hot letter followed by its filled-out text, either highlighted or
 * plain. Both forms build the text with EntryText from the same width, so one drawn over the other
 * covers the same cells. The editions' DrawItem forms share DrawEntry and differ in whether the
 * caller or MenuBack gives the background.
 */
#include "drawing.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

void HighlightItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text) {
  const std::string entry = EntryText(Text, Width);
  console::SetFocus(Column, Row);
  Fore(kBlack);
  Back(HotColor);
  At(Column, Row);
  Put(HotKey);
  Put(entry);
  // The background stays HotColor after this; whatever draws next has to set its own.
  Fore(TextFore);
}

namespace {
void DrawEntry(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
               Integer Back_) {
  const std::string entry = EntryText(Text, Width);
  Fore(HotColor);
  Back(Back_);
  At(Column, Row);
  Put(HotKey);
  Fore(TextFore);
  Put(entry);
}
}  // namespace

#if PULLDOWN_EDITION == PULLDOWN_FULL
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
              Integer Back_) {
  DrawEntry(Column, Row, Width, HotKey, Text, Back_);
}
#else
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text) {
  DrawEntry(Column, Row, Width, HotKey, Text, MenuBack);
}
#endif

}  // namespace pulldown
