#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "pulldown/console/input_decoder.h"
#include "pulldown/console/input_queue.h"

namespace pulldown::console {

// The bytes a terminal sends, decoded into the input queue: keys as they are, mouse reports as
// the mouse's state on the 80 x 25 screen. A sequence cut off at the end of a read is completed
// by the next one; what is still held back once nothing more came for kEscapeWait (a lone Esc,
// Esc with a character) is delivered as it is. What no key sends (the rest of an answer, a
// control string) waits kControlStringWait instead, so that a pause of a slow link inside it
// does not turn its rest into keys. A UTF-8 character cut off waits for the rest of its bytes.
class DecodedInput {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  // Longer than a link pauses inside one answer; keys typed in a string that was never ended
  // (Alt+] then a key within the Esc wait) are lost until it has passed with nothing more.
  static constexpr std::chrono::milliseconds kControlStringWait{1000};

  explicit DecodedInput(std::vector<KeyString> keyStrings, InputCharacterSet characters = {})
      : decoder_(std::move(keyStrings), characters) {}

  // Bytes read at `now`. While dropping, nothing they make reaches the queue.
  void Feed(std::string_view bytes, Clock::time_point now);
  // Delivers what is held back when nothing more came for kEscapeWait; true when it did.
  bool Expire(Clock::time_point now);
  // How long a wait for more input may last before Expire has something to do; -1 for ever.
  int WaitLimitMs(Clock::time_point now) const;
  // Whether the terminal has been asked for mouse reports (see InputDecoder).
  void SetMouseReporting(bool on) { decoder_.SetMouseReporting(on); }
  void SetLineFeedIsEnter(bool on) { decoder_.SetLineFeedIsEnter(on); }
  // Drops what has arrived and not been taken, and what arrives from now on, until set false.
  void SetDropping(bool dropping);

  // What the terminal has answered to the start-up queries: keyboard flags and the cursor's
  // place count only when they come before the device attributes, which every terminal answers.
  struct QueryAnswers {
    bool keyboardFlags = false;
    bool deviceAttributes = false;
    int cursorRow = 0, cursorColumn = 0;  // 0: no answer
  };
  const QueryAnswers& Answers() const { return answers_; }

  // The keys the line settings turn into signals (Ctrl-C, Ctrl+\, Ctrl+Z), for a terminal that
  // sends them as sequences the line discipline does not see (the keyboard protocol): such a
  // key is kept out of the queue and its signal handed over instead.
  struct SignalKey {
    std::uint8_t code;
    int signal;
  };
  void SetSignalKeys(std::vector<SignalKey> keys) { signalKeys_ = std::move(keys); }
  // A signal some key stands for, once each, in the order the keys came.
  std::optional<int> TakeSignal();

  InputQueue& Queue() { return queue_; }
  const InputQueue& Queue() const { return queue_; }

 private:
  void Deliver();
  std::chrono::milliseconds ExpiryWait() const {
    return decoder_.HoldsMoreThanAKey() ? kControlStringWait : kEscapeWait;
  }

  InputQueue queue_;
  std::vector<TerminalInput> decoded_;
  Clock::time_point lastByte_{};
  bool dropping_ = false;
  QueryAnswers answers_;
  std::vector<SignalKey> signalKeys_;
  std::deque<int> signals_;
  InputDecoder decoder_;  // last: its key tables are large
};

}  // namespace pulldown::console
