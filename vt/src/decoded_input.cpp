/*
 * Passes terminal bytes through the decoder and sorts what comes out: query replies into answers_,
 * keys that stand for signals into signals_, other keys and mouse reports into queue_. Feed and
 * Expire both fill decoded_ and have Deliver empty it. The time of the last byte decides when
 * Expire may resolve input the decoder still holds, and WaitLimitMs tells how long that will be.
 */
#include "pulldown/console/decoded_input.h"

#include <algorithm>

#include "pulldown/console/screen.h"

namespace pulldown::console {

void DecodedInput::Feed(std::string_view bytes, Clock::time_point now) {
  // An empty feed must not renew lastByte_, which would put off the expiry.
  if (bytes.empty()) return;
  lastByte_ = now;
  decoder_.Feed(bytes, decoded_);
  Deliver();
}

bool DecodedInput::Expire(Clock::time_point now) {
  if (!decoder_.AwaitsExpiry() || now - lastByte_ < ExpiryWait()) return false;
  decoder_.Expire(decoded_);
  // Taken before Deliver, which clears decoded_.
  const bool any = !decoded_.empty();
  Deliver();
  return any;
}

int DecodedInput::WaitLimitMs(Clock::time_point now) const {
  if (!decoder_.AwaitsExpiry()) return -1;
  // Rounded up: with 0.4 ms left, a wait of 0 would end before Expire is willing to act.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastByte_ + ExpiryWait() - now);
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void DecodedInput::SetDropping(bool dropping) {
  // Only the change to dropping clears the queue; signals already waiting are kept.
  if (dropping && !dropping_) queue_.Clear();
  dropping_ = dropping;
}

std::optional<int> DecodedInput::TakeSignal() {
  if (signals_.empty()) return std::nullopt;
  const int signal = signals_.front();
  signals_.pop_front();
  return signal;
}

void DecodedInput::Deliver() {
  for (const TerminalInput& input : decoded_) {
    if (const auto* reply = std::get_if<QueryReply>(&input)) {
      // Keyboard flags and cursor position count only when they arrive ahead of the device
      // attributes; later ones are ignored.
      const bool beforeAttributes = !answers_.deviceAttributes;
      switch (reply->kind) {
        case QueryReply::Kind::DeviceAttributes:
          answers_.deviceAttributes = true;
          break;
        case QueryReply::Kind::KeyboardFlags:
          if (beforeAttributes) answers_.keyboardFlags = true;
          break;
        case QueryReply::Kind::CursorPosition:
          if (beforeAttributes) {
            answers_.cursorRow = reply->row;
            answers_.cursorColumn = reply->column;
          }
          break;
      }
      continue;
    }
    if (const auto* key = std::get_if<KeyEvent>(&input)) {
      // Checked before dropping_, so signal keys still get through while other input is dropped.
      const auto signalKey =
          std::find_if(signalKeys_.begin(), signalKeys_.end(),
                       [&](const SignalKey& s) { return !key->extended && s.code == key->code; });
      if (signalKey != signalKeys_.end()) {
        signals_.push_back(signalKey->signal);
      } else if (!dropping_) {
        queue_.Push(*key);
      }
      continue;
    }
    if (dropping_) continue;
    const auto& report = std::get<MouseReport>(input);
    const int column = std::clamp(report.column, 1, kColumns);
    const int row = std::clamp(report.row, 1, kRows);
    queue_.Push(MouseAtCell(column, row, ButtonsAfter(queue_.ArrivedButtons(), report)));
  }
  decoded_.clear();
}

}  // namespace pulldown::console
