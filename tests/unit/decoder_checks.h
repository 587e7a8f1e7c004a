#pragma once

// What the decoder's tests and its fuzz target share: the terminfo keys they decode with and what
// every event the decoder gives must be.

#include <variant>
#include <vector>

#include "pulldown/console/input_decoder.h"

namespace pulldown::console {

// What a terminfo entry for xterm in application mode lists, in part, and one key string no
// built-in form has.
inline std::vector<KeyString> SomeTerminfoKeys() {
  return {{"\x1bOA", TerminalKey::Up},
          {"\x1bOH", TerminalKey::Home},
          {"\x1b[30~", TerminalKey::F11},
          {"\x7f", TerminalKey::Backspace}};
}

// A key the PC has (a character other than 0, or a scan code a PC keyboard sends), a mouse
// report on the screen with one button or none, or an answer to a query.
inline bool IsValid(const TerminalInput& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (!key->extended) return key->code != 0;
    const int code = key->code;
    return code == 3 || (code >= 14 && code <= 53) || (code >= 59 && code <= 113) ||
           (code >= 115 && code <= 163) || code == 165;
  }
  if (std::holds_alternative<QueryReply>(event)) return true;
  const auto& report = std::get<MouseReport>(event);
  return report.column >= 1 && report.row >= 1 &&
         (report.button == 0 || report.button == 1 || report.button == 2 || report.button == 4);
}

// The most a decoder holds back: the longest sequence it waits for the end of.
inline constexpr std::size_t kMostHeldBytes = 300;

// What a decoder holds back, which only its tests ask.
struct InputDecoderProbe {
  // Whether bytes are held back, or a control string is being passed over.
  static bool Holding(const InputDecoder& decoder) {
    return !decoder.held_.empty() || decoder.mode_ != InputDecoder::Mode::Decoding;
  }
  // How many bytes are held back (a control string being passed over holds none but the start
  // of a character cut off).
  static std::size_t HeldBytes(const InputDecoder& decoder) { return decoder.held_.size(); }
};

}  // namespace pulldown::console
