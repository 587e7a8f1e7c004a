#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "key_mapping.h"
#include "mouse_report.h"
#include "pulldown/console/backend.h"

namespace pulldown::console {

// What the terminal sent, decoded: a PC key, or a mouse report (coordinates as reported,
// 1-based, not yet clamped to the screen).
using TerminalInput = std::variant<KeyEvent, MouseReport>;

// A key string a terminfo entry lists (kcuu1, khome, kf1 ...), with the key it names.
struct KeyString {
  std::string bytes;
  TerminalKey key;
};

// Turns the bytes a terminal sends into keys and mouse reports. It knows the terminfo entry's
// key strings and the forms xterm and its imitators, tmux, screen, rxvt and the Linux console
// send; any other complete escape sequence or control string is swallowed whole, so that none
// of its bytes arrive as keys.
class InputDecoder {
 public:
  // `terminfoKeys` are known besides the built-in forms the common terminals send.
  explicit InputDecoder(std::vector<KeyString> terminfoKeys = {});

  // Decodes `bytes` after anything held back and appends every complete event to `out`. A
  // sequence, Esc or UTF-8 character cut off at the end is held back for the next call.
  void Feed(std::string_view bytes, std::vector<TerminalInput>& out);
  // True while bytes are held back.
  bool Holding() const { return !held_.empty() || mode_ != Mode::Decoding; }
  // How many bytes are held back (a control string being passed over holds none).
  std::size_t HeldBytes() const { return held_.size(); }
  // The Esc wait (about 25 ms) passed with nothing more: resolve what is held back. A lone Esc
  // becomes the Esc key (once); a cut-off sequence is dropped, none of its bytes become keys.
  void Expire(std::vector<TerminalInput>& out);

 private:
  // Past an over-long sequence or inside a control string, bytes are dropped as they come
  // instead of being held.
  enum class Mode { Decoding, SkippingSequence, SkippingMouseReport, SkippingString };

  // Decodes the token at the start of `bytes`; the bytes used, or 0 when it is cut off.
  std::size_t DecodeOne(std::string_view bytes, std::vector<TerminalInput>& out);
  std::size_t DecodeEscape(std::string_view bytes, std::vector<TerminalInput>& out);
  std::size_t DecodeControlSequence(std::string_view bytes, unsigned modifiers,
                                    std::vector<TerminalInput>& out);
  std::size_t DecodeSgrMouseReport(std::string_view bytes, std::vector<TerminalInput>& out);
  std::size_t DecodeUtf8Character(std::string_view bytes, std::vector<TerminalInput>& out);
  // Drops bytes in one of the skipping modes; 0 when what is left must wait for more.
  std::size_t Skip(std::string_view bytes);
  const TerminalKey* TerminfoKey(std::string_view sequence) const;

  std::vector<KeyString> terminfoKeys_;
  std::string held_;
  Mode mode_ = Mode::Decoding;
  char stringIntroducer_ = 0;  // the character after Esc that began the control string
  bool stringHasBody_ = false;
};

}  // namespace pulldown::console
