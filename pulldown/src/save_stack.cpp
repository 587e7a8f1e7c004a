#include <cstring>

#include "edition_names.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"

namespace pulldown {
namespace {

void ChooseVideoBuffer() {
  const bool mono = !IsColorDisplay() && console::TextMode() == 7;
  ScreenPtr = {static_cast<std::uint16_t>(mono ? 0xB000 : 0xB800), 0, console::CellBuffer()};
}

std::uint8_t* Slot(int slot) {
  return SaveStack + kScreenImageBytes * (slot - 1);
}

}  // namespace

void SaveScreen() {
  if constexpr (kBasic) {
    ChooseVideoBuffer();
    std::memcpy(Slot(1), ScreenPtr.cells, kScreenImageBytes);
  } else {
    SaveLevel = static_cast<Integer>(SaveLevel + 1);
    if (SaveLevel > kSaveSlots) SaveLevel = kSaveSlots;
    ChooseVideoBuffer();
    std::memcpy(Slot(SaveLevel), ScreenPtr.cells, kScreenImageBytes);
  }
}

// Restoring with nothing saved changes nothing: no slot holds a screen then.
void RestoreScreen() {
  if constexpr (kBasic) {
    if (ScreenPtr.cells != nullptr) std::memcpy(ScreenPtr.cells, Slot(1), kScreenImageBytes);
  } else {
    if (SaveLevel > 0) std::memcpy(ScreenPtr.cells, Slot(SaveLevel), kScreenImageBytes);
    SaveLevel = static_cast<Integer>(SaveLevel - 1);
    if (SaveLevel < 0) SaveLevel = 0;
  }
}

}  // namespace pulldown
