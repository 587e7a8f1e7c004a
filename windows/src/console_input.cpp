/*
 * Sorts console records into key and mouse events on one queue, and a single pending resize.
 * Resizes get through even while dropping, because the backend decides from them when dropping
 * ends.
 */
#include "console_input.h"

#include <algorithm>
#include <utility>

#include "key_records.h"
#include "pulldown/console/key_mapping.h"
#include "pulldown/console/screen.h"

namespace pulldown::console {

void ConsoleInput::Feed(const records::Input& record) {
  std::visit([this](const auto& taken) { Take(taken); }, record);
}

void ConsoleInput::SetDropping(bool dropping) {
  dropping_ = dropping;
  // Input queued before the screen was hidden must not act later.
  if (dropping) queue_.Clear();
}

std::optional<records::Resize> ConsoleInput::TakeResize() {
  return std::exchange(resize_, std::nullopt);
}

void ConsoleInput::Take(const records::Key& key) {
  if (dropping_) return;
  const auto pc = KeyOfRecord(key);
  if (!pc) return;
  // A repeat count of 0 still gives one key.
  for (int n = 0; n < std::max<int>(key.repeat, 1); ++n) queue_.Push(*pc);
}

void ConsoleInput::Take(const records::Mouse& mouse) {
  if (dropping_ || (mouse.flags & records::kHorizontalWheeled) != 0) return;
  if ((mouse.flags & records::kWheeled) != 0) {
    // The high word is signed: 0xFF88 becomes -120, which gives Down.
    const auto turn = static_cast<std::int16_t>(mouse.buttons >> 16);
    if (turn != 0) queue_.Push(MapTerminalKey(turn > 0 ? TerminalKey::Up : TerminalKey::Down));
    return;
  }
  const std::uint16_t buttons = ((mouse.buttons & records::kLeftButton) != 0 ? 1 : 0) |
                                ((mouse.buttons & records::kRightButton) != 0 ? 2 : 0) |
                                ((mouse.buttons & records::kMiddleButton) != 0 ? 4 : 0);
  // Records count cells from 0, the queue from 1: column 79 gives 80, as does column 100.
  queue_.Push(MouseAtCell(std::clamp(mouse.column + 1, 1, kColumns),
                          std::clamp(mouse.row + 1, 1, kRows), buttons));
}

}  // namespace pulldown::console
