#include <array>
#include <cstring>

#include "edition_names.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"

namespace pulldown {
namespace {

void ChooseVideoBuffer() {
  const bool mono = console::TextMode() == 7;
  ScreenPtr = {static_cast<std::uint16_t>(mono ? 0xB000 : 0xB800), 0, console::CellBuffer()};
}

std::uint8_t* Slot(int slot) {
  return SaveStack + kScreenImageBytes * (slot - 1);
}

// What had the focus on each saved screen comes back with it, so a closed window hands the
// focus back to the menu it covered.
std::array<console::FocusCell, kSaveSlots + 1> savedFocus;

void SaveFocus(int slot) {
  savedFocus[static_cast<std::size_t>(slot)] = console::CurrentFocus();
}

void RestoreFocus(int slot) {
  console::RestoreFocus(savedFocus[static_cast<std::size_t>(slot)]);
}

}  // namespace

void SaveScreen() {
  if constexpr (kBasic) {
    ChooseVideoBuffer();
    std::memcpy(Slot(1), ScreenPtr.cells, kScreenImageBytes);
    SaveFocus(1);
  } else {
    SaveLevel = static_cast<Integer>(SaveLevel + 1);
    if (SaveLevel > kSaveSlots) SaveLevel = kSaveSlots;
    ChooseVideoBuffer();
    std::memcpy(Slot(SaveLevel), ScreenPtr.cells, kScreenImageBytes);
    SaveFocus(SaveLevel);
  }
}

// Restoring with nothing saved changes nothing: no slot holds a screen then.
void RestoreScreen() {
  if constexpr (kBasic) {
    if (ScreenPtr.cells != nullptr) {
      std::memcpy(ScreenPtr.cells, Slot(1), kScreenImageBytes);
      RestoreFocus(1);
    }
  } else {
    if (SaveLevel > 0) {
      std::memcpy(ScreenPtr.cells, Slot(SaveLevel), kScreenImageBytes);
      RestoreFocus(SaveLevel);
    }
    SaveLevel = static_cast<Integer>(SaveLevel - 1);
    if (SaveLevel < 0) SaveLevel = 0;
  }
}

}  // namespace pulldown
