#pragma once

#include <optional>

#include "console_records.h"
#include "pulldown/console/input_queue.h"

namespace pulldown::console {

// The console's input records, taken into the input queue: keys as KeyOfRecord makes them (a
// record that repeats its key as often as it says), the mouse as the driver's state on the
// 80 x 25 screen, the wheel as Up and Down as on terminals. A resize is kept for the backend to
// take. While dropping, keys and the mouse reach nothing: the user cannot see the screen.
class ConsoleInput {
 public:
  void Feed(const records::Input& record);
  void SetDropping(bool dropping);
  // The buffer's size from the last resize record since the last call, if any.
  std::optional<records::Resize> TakeResize();

  InputQueue& Queue() { return queue_; }
  const InputQueue& Queue() const { return queue_; }

 private:
  void Take(const records::Key& key);
  void Take(const records::Mouse& mouse);
  void Take(const records::Resize& resize) { resize_ = resize; }

  InputQueue queue_;
  std::optional<records::Resize> resize_;
  bool dropping_ = false;
};

}  // namespace pulldown::console
