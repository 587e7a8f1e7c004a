#include "edition_names.h"
#include "pulldown/console/storage.h"
#include "pulldown/operations.h"

namespace pulldown {

void InitialiseLibrary() {
  // Once per program; a test that starts the library again gets a fresh stack.
  if (SaveStack != nullptr) console::Release(SaveStack, kSaveSlots * kScreenImageBytes);
  SaveStack = nullptr;
  SaveStack = static_cast<std::uint8_t*>(console::Obtain(kSaveSlots * kScreenImageBytes));
  ScreenPtr = {};
  if constexpr (!kBasic) SaveLevel = 0;
}

}  // namespace pulldown
