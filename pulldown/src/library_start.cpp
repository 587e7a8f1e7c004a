#include "console/storage.h"
#include "pulldown/operations.h"

namespace pulldown {

void InitialiseLibrary() {
  SaveStack = static_cast<std::uint8_t*>(console::Obtain(kSaveSlots * kScreenImageBytes));
  ScreenPtr = {};
#if PULLDOWN_EDITION != PULLDOWN_BASIC
  SaveLevel = 0;
#endif
}

}  // namespace pulldown
