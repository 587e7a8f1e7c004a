#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pulldown/console/backend.h"
#include "pulldown/console/input_character_set.h"
#include "pulldown/console/key_mapping.h"
#include "pulldown/console/mouse_report.h"

namespace pulldown::console {

// A terminal's answer to a query: the keyboard protocol's flags (to CSI ? u), its device
// attributes (to CSI c) or the cursor's place, with its row and column: in the DEC form (to
// CSI ? 6 n), or in the plain one (to CSI 6 n) where its row is not the first, which no key
// sends.
struct QueryReply {
  enum class Kind { KeyboardFlags, DeviceAttributes, CursorPosition } kind = Kind::DeviceAttributes;
  int row = 0, column = 0;
  friend bool operator==(const QueryReply&, const QueryReply&) = default;
};

// What the terminal sent, decoded: a PC key, a mouse report (coordinates as reported, 1-based,
// not yet clamped to the screen), or an answer to a query.
using TerminalInput = std::variant<KeyEvent, MouseReport, QueryReply>;

// A key string a terminfo entry lists (kcuu1, khome, kf1 ...), with the key it names.
struct KeyString {
  std::string bytes;
  TerminalKey key;
  unsigned modifiers = 0;  // held with it, as the bits of key_mapping.h
};

// Turns the bytes a terminal sends into keys and mouse reports. It knows the terminfo entry's
// key strings and the forms xterm and its imitators, tmux, screen, rxvt and the Linux console
// send; any other complete escape sequence or control string is swallowed whole, so that none
// of its bytes arrive as keys. The C1 controls (8-bit, or as the characters U+0080-U+009F) begin
// the same sequences and strings as their 7-bit forms (Esc [ for CSI, and so on).
class InputDecoder {
 public:
  // The bytes that end a control sequence.
  static constexpr unsigned char kFirstFinal = 0x40, kLastFinal = 0x7E;

  // `terminfoKeys` are known besides the built-in forms the common terminals send; characters
  // are read in `characters`.
  explicit InputDecoder(std::vector<KeyString> terminfoKeys = {},
                        InputCharacterSet characters = {});

  // Whether the terminal has been asked for mouse reports: only then is Esc [ M a classic
  // report (three bytes follow); otherwise it is the key terminfo names for it, or nothing.
  void SetMouseReporting(bool on) { mouseReporting_ = on; }
  // Whether a line feed is Enter: Alacritty sends one for the keypad's Enter (and Ctrl+J).
  void SetLineFeedIsEnter(bool on) { lineFeedIsEnter_ = on; }

  // Decodes `bytes` after anything held back and appends every complete event to `out`. A
  // sequence, Esc or UTF-8 character cut off at the end is held back for the next call.
  void Feed(std::string_view bytes, std::vector<TerminalInput>& out);
  // True while what is held back is resolved by Expire: all but a UTF-8 character cut off,
  // which is never ambiguous and waits for the rest of its bytes however long they take.
  bool AwaitsExpiry() const {
    return mode_ != Mode::Decoding || (!held_.empty() && !HoldsPartCharacter());
  }
  // True while what is held back can be no typed key: more than Esc with one character, a
  // control string's body, an over-long sequence. A slow link may pause inside it.
  bool HoldsMoreThanAKey() const;
  // The Esc wait (about 25 ms) passed with nothing more: resolve what is held back. A lone Esc
  // becomes the Esc key (once); a cut-off sequence is dropped, none of its bytes become keys.
  // A cut-off UTF-8 character stays held.
  void Expire(std::vector<TerminalInput>& out);

 private:
  friend struct InputDecoderProbe;  // the tests' view of what is held back
  // Past an over-long sequence or inside a control string, bytes are dropped as they come
  // instead of being held.
  enum class Mode { Decoding, SkippingSequence, SkippingMouseReport, SkippingString };

  // A character above 127 at the start of `bytes`: its code (0 for none, as for a byte that is
  // not UTF-8) and its length in bytes, 0 while it is cut off.
  struct Character {
    char32_t code = 0;
    std::size_t length = 0;
  };
  Character ReadCharacter(std::string_view bytes) const;
  bool HoldsPartCharacter() const;

  // Decodes the token at the start of `bytes`; the bytes used, or 0 when it is cut off.
  std::size_t DecodeOne(std::string_view bytes, std::vector<TerminalInput>& out);
  std::size_t DecodeEscape(std::string_view bytes, std::vector<TerminalInput>& out);
  // The C1 control of `length` bytes at the start of `bytes`, as Esc and `introducer`.
  std::size_t DecodeC1Control(std::string_view bytes, std::size_t length, char introducer,
                              std::vector<TerminalInput>& out);
  // A CSI (`introducer` '[') or SS3 ('O') sequence whose introducer takes `start` bytes.
  std::size_t DecodeControlSequence(std::string_view bytes, std::size_t start, char introducer,
                                    unsigned modifiers, std::vector<TerminalInput>& out);
  std::size_t DecodeSgrMouseReport(std::string_view bytes, std::size_t start,
                                   std::vector<TerminalInput>& out);
  // The Linux console's F1-F5, Esc [ [ A .. Esc [ [ E, with `start` at the second [.
  std::size_t DecodeLinuxConsoleKey(std::string_view bytes, std::size_t start, char introducer,
                                    unsigned modifiers, std::vector<TerminalInput>& out);
  // `introducer` is the character after Esc that opened the string, 0 for a C1 control.
  void OpenString(char introducer);
  // Drops bytes in one of the skipping modes; 0 when what is left must wait for more.
  std::size_t Skip(std::string_view bytes);
  // The terminfo key whose string is Esc, `introducer`, then `rest`.
  const KeyString* TerminfoKey(char introducer, std::string_view rest) const;
  // Esc [ or Esc O with one final byte, the arrows and most other keys: the key it is, decoded
  // once in the constructor, or nothing where the full decoding has to run (no key, a report).
  const std::optional<KeyEvent>& ShortKey(char introducer, unsigned char final) const {
    return shortKeys_[introducer == 'O'][final - kFirstFinal];
  }
  void LearnShortKeys();

  // What every key looks at first, the tables after.
  bool mouseReporting_ = false;
  bool lineFeedIsEnter_ = false;
  std::string held_;
  Mode mode_ = Mode::Decoding;
  char stringIntroducer_ = 0;
  bool stringHasBody_ = false;
  std::array<std::array<std::optional<KeyEvent>, kLastFinal - kFirstFinal + 1>, 2> shortKeys_{};
  std::vector<KeyString> terminfoKeys_;  // all in their 7-bit form
  InputCharacterSet characters_;
};

}  // namespace pulldown::console
