#include "input_decoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "escape_sequence_keys.h"
#include "pulldown/console/cp437.h"
#include "pulldown/console/keys.h"

namespace pulldown::console {
namespace {

constexpr char kEscape = '\x1b';
// Longer than any key or report a terminal sends, and than a query's answer with 40
// parameters; a longer sequence is dropped as it comes instead of being held.
constexpr std::size_t kMaxHeldSequence = 256;
// "1023;65535;65535" with room to spare.
constexpr std::size_t kMaxMouseParameters = 32;

unsigned char Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

bool IsFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// Parameter (0x30-0x3F) and intermediate (0x20-0x2F) bytes of a control sequence.
bool IsParameterOrIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

bool IsPrintable(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The Esc + character pairs that open a control string: OSC, DCS, SOS, PM, APC.
bool OpensString(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

void Emit(std::optional<KeyEvent> key, std::vector<TerminalInput>& out) {
  if (key) out.emplace_back(*key);
}

// A turn of the wheel moves as an arrow key does; it is never a button state.
void Emit(std::optional<MouseReport> report, std::vector<TerminalInput>& out) {
  if (!report) return;
  if (report->kind == MouseReport::Kind::WheelUp) {
    out.emplace_back(MapTerminalKey(TerminalKey::Up));
  } else if (report->kind == MouseReport::Kind::WheelDown) {
    out.emplace_back(MapTerminalKey(TerminalKey::Down));
  } else {
    out.emplace_back(*report);
  }
}

}  // namespace

InputDecoder::InputDecoder(std::vector<KeyString> terminfoKeys) {
  // Only escape sequences: a terminal whose terminfo names a control character as a key (^H
  // as Left, say) would lose that control key.
  for (KeyString& key : terminfoKeys)
    if (key.bytes.size() >= 2 && key.bytes[0] == kEscape) terminfoKeys_.push_back(std::move(key));
}

void InputDecoder::Feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  std::string joined;
  std::string_view input = bytes;
  if (!held_.empty()) {
    joined = std::move(held_);
    held_.clear();
    joined.append(bytes);
    input = joined;
  }
  std::size_t at = 0;
  while (at < input.size()) {
    const std::string_view rest = input.substr(at);
    const Mode before = mode_;
    const std::size_t used = mode_ == Mode::Decoding ? DecodeOne(rest, out) : Skip(rest);
    if (used == 0 && mode_ == before) {
      held_.assign(rest);
      return;
    }
    at += used;
  }
}

void InputDecoder::Expire(std::vector<TerminalInput>& out) {
  const bool inString = mode_ == Mode::SkippingString;
  mode_ = Mode::Decoding;
  if (inString) {
    // Esc and a string's opening character alone were typed together, with Alt.
    if (!stringHasBody_ && held_.empty())
      Emit(MapAltCharacter(static_cast<unsigned char>(stringIntroducer_)), out);
    held_.clear();
    return;
  }
  std::string_view held = held_;
  while (held.size() >= 2 && held[0] == kEscape && held[1] == kEscape) {
    out.emplace_back(KeyEvent{false, keys::kEsc});
    held.remove_prefix(1);
  }
  if (held.size() == 1 && held[0] == kEscape) {
    out.emplace_back(KeyEvent{false, keys::kEsc});
  } else if (held.size() == 2 && held[0] == kEscape) {
    Emit(MapAltCharacter(static_cast<unsigned char>(held[1])), out);
  }
  held_.clear();
}

std::size_t InputDecoder::DecodeOne(std::string_view bytes, std::vector<TerminalInput>& out) {
  const unsigned char lead = Byte(bytes, 0);
  if (lead == keys::kEsc) return DecodeEscape(bytes, out);
  if (lead >= 0x80) return DecodeUtf8Character(bytes, out);
  Emit(MapTypedCharacter(lead), out);
  return 1;
}

std::size_t InputDecoder::DecodeEscape(std::string_view bytes, std::vector<TerminalInput>& out) {
  if (bytes.size() < 2) return 0;
  const char second = bytes[1];
  if (second == '[' || second == 'O') return DecodeControlSequence(bytes, 0, out);
  if (second == kEscape) {
    // Esc before a key's sequence is Alt with that key (rxvt, screen, older xterm).
    const std::string_view inner = bytes.substr(1);
    if (inner.size() < 2) return 0;
    if (inner[1] == '[' || inner[1] == 'O') {
      if (inner.size() < 3) return 0;
      // Before a mouse report, or a sequence that is no key, Esc is the Esc key itself.
      if (inner[1] == '[' && (inner[2] == 'M' || inner[2] == '<')) {
        out.emplace_back(KeyEvent{false, keys::kEsc});
        return 1;
      }
      const std::size_t before = out.size();
      const std::size_t used = DecodeControlSequence(inner, kAltModifier, out);
      if (used == 0) return 0;
      if (out.size() == before) out.emplace_back(KeyEvent{false, keys::kEsc});
      return used + 1;
    }
    out.emplace_back(KeyEvent{false, keys::kEsc});
    return 1;
  }
  if (OpensString(second)) {
    mode_ = Mode::SkippingString;
    stringIntroducer_ = second;
    stringHasBody_ = false;
    return 2;
  }
  if (const TerminalKey* key = TerminfoKey(bytes.substr(0, 2))) {
    out.emplace_back(MapTerminalKey(*key));
    return 2;
  }
  if (const auto alt = MapAltCharacter(static_cast<unsigned char>(second))) {
    out.emplace_back(*alt);
    return 2;
  }
  // Alt with a character the PC has no Alt key for: the character by itself, since an Esc
  // before it would act on its own.
  return 1;
}

std::size_t InputDecoder::DecodeControlSequence(std::string_view bytes, unsigned modifiers,
                                                std::vector<TerminalInput>& out) {
  const bool ss3 = bytes[1] == 'O';
  if (bytes.size() < 3) return 0;
  if (!ss3 && modifiers == 0) {
    if (bytes[2] == 'M') {
      // Classic mouse report: three raw bytes follow.
      if (bytes.size() < 6) return 0;
      Emit(DecodeX10Mouse(Byte(bytes, 3), Byte(bytes, 4), Byte(bytes, 5)), out);
      return 6;
    }
    if (bytes[2] == '<') return DecodeSgrMouseReport(bytes, out);
  }
  if (!ss3 && bytes[2] == '[') {
    // The Linux console's F1-F5: Esc [ [ A .. Esc [ [ E.
    if (bytes.size() < 4) return 0;
    if (!IsFinal(Byte(bytes, 3))) return 3;
    if (const TerminalKey* key = TerminfoKey(bytes.substr(0, 4))) {
      out.emplace_back(MapModifiedTerminalKey(*key, modifiers));
    } else {
      Emit(LinuxConsoleKey(bytes[3], modifiers), out);
    }
    return 4;
  }
  std::size_t end = 2;
  while (end < bytes.size() && IsParameterOrIntermediate(Byte(bytes, end))) {
    // rxvt ends its shifted keys with '$' (Esc [ 2 $), which is otherwise an intermediate.
    if (!ss3 && bytes[end] == '$' && IsDigits(bytes.substr(2, end - 2))) break;
    if (end >= kMaxHeldSequence) {
      mode_ = Mode::SkippingSequence;
      return end;
    }
    ++end;
  }
  if (end == bytes.size()) return 0;
  const unsigned char final = Byte(bytes, end);
  if (!IsFinal(final) && final != '$') {
    // Cut short by a control character or a non-ASCII byte: the sequence is dropped and that
    // byte decoded by itself. Esc [ or Esc O alone is Alt with that character.
    if (end == 2 && modifiers == 0) {
      Emit(MapAltCharacter(static_cast<unsigned char>(bytes[1])), out);
      return 2;
    }
    return end;
  }
  const std::string_view sequence = bytes.substr(0, end + 1);
  const std::string_view parameters = bytes.substr(2, end - 2);
  if (const TerminalKey* key = TerminfoKey(sequence)) {
    out.emplace_back(MapModifiedTerminalKey(*key, modifiers));
  } else if (ss3) {
    Emit(Ss3Key(parameters, static_cast<char>(final), modifiers), out);
  } else {
    Emit(CsiKey(parameters, static_cast<char>(final), modifiers), out);
  }
  return end + 1;
}

std::size_t InputDecoder::DecodeSgrMouseReport(std::string_view bytes,
                                               std::vector<TerminalInput>& out) {
  // A report runs to its final M or m: a stray letter or sign inside does not end it early.
  std::size_t end = 3;
  while (end < bytes.size() && IsPrintable(Byte(bytes, end)) && bytes[end] != 'M' &&
         bytes[end] != 'm') {
    if (end - 3 >= kMaxMouseParameters) {
      mode_ = Mode::SkippingMouseReport;
      return end;
    }
    ++end;
  }
  if (end == bytes.size()) return 0;
  if (bytes[end] != 'M' && bytes[end] != 'm') return end;
  Emit(DecodeSgrMouse(bytes.substr(3, end - 3), bytes[end]), out);
  return end + 1;
}

std::size_t InputDecoder::DecodeUtf8Character(std::string_view bytes,
                                              std::vector<TerminalInput>& out) {
  const unsigned char lead = Byte(bytes, 0);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0) return 1;  // not a lead byte: dropped
  if (bytes.size() < length) {
    for (std::size_t i = 1; i < bytes.size(); ++i)
      if ((Byte(bytes, i) & 0xC0) != 0x80) return 1;
    return 0;
  }
  const auto decoded = DecodeUtf8(bytes, 0);
  if (!decoded) return 1;
  Emit(MapTypedCharacter(decoded->first), out);
  return decoded->second;
}

std::size_t InputDecoder::Skip(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = Byte(bytes, i);
    switch (mode_) {
      case Mode::SkippingSequence:
        if (IsParameterOrIntermediate(byte)) continue;
        mode_ = Mode::Decoding;
        return IsFinal(byte) ? i + 1 : i;
      case Mode::SkippingMouseReport:
        if (IsPrintable(byte) && byte != 'M' && byte != 'm') continue;
        mode_ = Mode::Decoding;
        return IsPrintable(byte) ? i + 1 : i;
      case Mode::SkippingString:
        // A string ends with BEL or ST (Esc \); Esc before anything else ends it and begins
        // a new sequence. CAN and SUB cancel it.
        if (byte == '\a' || byte == 0x18 || byte == 0x1A) {
          mode_ = Mode::Decoding;
          return i + 1;
        }
        if (byte == keys::kEsc) {
          if (i + 1 == bytes.size()) return i;  // 0 when the Esc is all there is: held
          mode_ = Mode::Decoding;
          return bytes[i + 1] == '\\' ? i + 2 : i;
        }
        stringHasBody_ = true;
        continue;
      case Mode::Decoding:
        return i;
    }
  }
  return bytes.size();
}

const TerminalKey* InputDecoder::TerminfoKey(std::string_view sequence) const {
  for (const KeyString& key : terminfoKeys_)
    if (key.bytes == sequence) return &key.key;
  return nullptr;
}

}  // namespace pulldown::console
