#include <string>
#include <vector>

#include "drawing.h"
#include "file_name_glyphs.h"
#include "pulldown/console/console.h"
#include "pulldown/console/directory_search.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

#if PULLDOWN_EDITION == PULLDOWN_FULL
namespace pulldown {
using namespace detail;

namespace {

constexpr std::size_t kMaxNames = 100;
constexpr int kSlotColumns[] = {4, 25, 45};
// Each slot keeps one blank before the next slot and before the frame (the inside is 61 wide).
constexpr int kSlotWidths[] = {20, 19, 16};
constexpr int kFirstRow = 2, kFullPageRow = 15, kPromptRow = 16;
constexpr std::string_view kContinue = "Hit Return to continue";

// The glyphs of the first names in name order; the search keeps no more than these.
std::vector<std::string> FindNames(std::string_view mask) {
  std::vector<std::string> names;
  console::SearchState search;
  console::FirstMatch(Cp437ToUtf8(mask), console::kDirectoryAttribute, search, kMaxNames);
  while (console::SearchError() == 0 && names.size() < kMaxNames) {
    names.push_back(NameGlyphs(search.name));
    console::NextMatch(search);
  }
  return names;
}

CountedString<80> ReadMask() {
  OpenWindow(25, 10, 60, 12, kBlack, kCyan, kWhite, kBlack, 'c', "Enter Mask  {Default = *.*}", 1);
  console::MoveCursor(3, 2);
  CursorOn();
  CountedString<80> mask(console::ReadLine(80));
  CursorOff();
  if (mask.Empty()) mask = "*.*";
  CloseWindow();
  return mask;
}

void ShowPrompt() {
  At(4, kPromptRow);
  Put(kContinue);
}

void ListNames(const std::vector<std::string>& names) {
  int slot = 0, row = kFirstRow;
  for (const std::string& name : names) {
    At(static_cast<Integer>(kSlotColumns[slot]), static_cast<Integer>(row));
    console::WriteGlyphs(FitName(name, kSlotWidths[slot]));
    if (slot == 2) {
      slot = 0;
      ++row;
    } else {
      ++slot;
    }
    if (row == kFullPageRow) {
      ShowPrompt();
      WaitForEnter();
      console::ClearWindow();
      row = kFirstRow;
      slot = 0;
    }
  }
  ShowPrompt();
}

// The second halves of Home, Up and PageUp; the letters G, H and I have the same codes.
bool RestartKey(Character key) {
  return key == keys::kHome || key == keys::kUp || key == keys::kPageUp;
}

}  // namespace

void ShowDirectory() {
  if (MousePresent()) HideMouse();
  const CountedString<80> mask = ReadMask();
  const std::vector<std::string> names = FindNames(mask);
  OpenWindow(10, 6, 70, 21, 1, 15, 0, 4, 'c', "Directory of " + std::string(mask.View()), 1);
  for (;;) {
    ListNames(names);
    do {
      LastKey = console::ReadKeyCode();
    } while (LastKey != keys::kEnter && !RestartKey(LastKey));
    if (LastKey == keys::kEnter) break;
    console::ClearWindow();
  }
  CloseWindow();
  if (MousePresent()) ShowMouse();
}

}  // namespace pulldown
#endif
