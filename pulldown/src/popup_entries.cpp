#include "cell_writing.h"
#include "drawing.h"
#include "edition_names.h"
#include "popup_state.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace detail {
namespace {
// An entry whose first cell is off the console window is not drawn: its text would land
// wherever the cursor happens to be.
bool EntryVisible(int k) {
  return ThePopup.List != nullptr && k >= 1 && k <= ThePopup.Count &&
         CellInWindow(ThePopup.X, ThePopup.Y + k - 1);
}
}  // namespace

void DrawPopupEntry(int k) {
  const OpenPopup& p = ThePopup;
  if (!EntryVisible(k)) return;
  const auto row = static_cast<Integer>(p.Y + k - 1);
  if constexpr (kFull) {
    DrawPopupItem(p.X, row, p.Width, p.List->HotKeys[k], p.List->Items[k], p.ItemFore, p.BoxBack);
  } else {
    DrawItem(p.X, row, p.Width, p.List->HotKeys[k], p.List->Items[k]);
  }
}

void HighlightPopupEntry(int k) {
  const OpenPopup& p = ThePopup;
  if (!EntryVisible(k)) return;
  const auto row = static_cast<Integer>(p.Y + k - 1);
  if constexpr (kFull) {
    HighlightPopupItem(p.X, row, p.Width, p.List->HotKeys[k], p.List->Items[k]);
  } else {
    HighlightItem(p.X, row, p.Width, p.List->HotKeys[k], p.List->Items[k]);
  }
}

}  // namespace detail
}  // namespace pulldown
