#include "pulldown/console/input_decoder.h"

#include <algorithm>
#include <charconv>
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
  return byte >= InputDecoder::kFirstFinal && byte <= InputDecoder::kLastFinal;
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

bool IsC1Control(char32_t code) {
  return code >= 0x80 && code <= 0x9F;
}
constexpr char32_t kStringTerminator = 0x9C;

// The bytes a UTF-8 lead byte says its character has (even where no valid character begins
// with it, as C0 or F5); 0 for a byte that is no lead byte.
std::size_t Utf8Length(unsigned char lead) {
  return lead >= 0xC0 && lead <= 0xDF   ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF7 ? 4
                                        : 0;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// A terminfo key string that begins with the C1 control CSI or SS3, in its 7-bit form.
std::string SevenBitForm(std::string bytes) {
  if (bytes.empty()) return bytes;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == 0x9B || lead == 0x8F) bytes.replace(0, 1, {kEscape, static_cast<char>(lead - 0x40)});
  return bytes;
}

void Emit(std::optional<KeyEvent> key, std::vector<TerminalInput>& out) {
  if (key) out.emplace_back(*key);
}

// A turn of the wheel moves as an arrow key does: the key of a wheel report, none for others.
std::optional<KeyEvent> WheelKey(const MouseReport& report) {
  if (report.kind == MouseReport::Kind::WheelUp) return MapTerminalKey(TerminalKey::Up);
  if (report.kind == MouseReport::Kind::WheelDown) return MapTerminalKey(TerminalKey::Down);
  return std::nullopt;
}

// A mouse report goes on as it is, but a turn of the wheel as its key: it is never a button
// state.
void EmitMouse(std::optional<MouseReport> report, std::vector<TerminalInput>& out) {
  if (!report) return;
  if (const std::optional<KeyEvent> key = WheelKey(*report)) {
    out.emplace_back(*key);
  } else {
    out.emplace_back(*report);
  }
}

// The row and column of CSI ? row ; column R, with the page after them as xterm adds it.
std::optional<QueryReply> CursorReply(std::string_view numbers) {
  int values[3] = {};
  const char* p = numbers.data();
  const char* end = p + numbers.size();
  int count = 0;
  for (; p != end && count < 3; ++count) {
    const auto [next, error] = std::from_chars(p, end, values[count]);
    if (error != std::errc()) return std::nullopt;
    p = next;
    if (p != end && *p == ';' && ++p == end) return std::nullopt;
  }
  if (p != end || count < 2) return std::nullopt;
  return QueryReply{QueryReply::Kind::CursorPosition, values[0], values[1]};
}

// The cursor's place as CSI row ; column R below the first row: Shift+F3 and its kin are
// CSI 1 ; modifiers R, and no key sends a larger first number.
std::optional<QueryReply> PlainCursorReply(std::string_view parameters) {
  if (std::count(parameters.begin(), parameters.end(), ';') != 1) return std::nullopt;
  for (const char c : parameters)
    if ((c < '0' || c > '9') && c != ';') return std::nullopt;
  const auto reply = CursorReply(parameters);
  if (!reply || reply->row < 2) return std::nullopt;
  return reply;
}

// CSI ? flags u, CSI ? attributes c and the cursor's place, CSI ? row ; column R or CSI row ;
// column R below the first row, as the terminal answers the backend's queries.
std::optional<QueryReply> Reply(std::string_view parameters, char final) {
  if (final == 'R' && !parameters.starts_with('?')) return PlainCursorReply(parameters);
  if (!parameters.starts_with('?') || (final != 'u' && final != 'c' && final != 'R'))
    return std::nullopt;
  for (const char c : parameters.substr(1))
    if ((c < '0' || c > '9') && c != ';') return std::nullopt;
  if (final == 'R') return CursorReply(parameters.substr(1));
  return QueryReply{final == 'u' ? QueryReply::Kind::KeyboardFlags
                                 : QueryReply::Kind::DeviceAttributes};
}

}  // namespace

InputDecoder::InputDecoder(std::vector<KeyString> terminfoKeys, InputCharacterSet characters)
    : characters_(characters) {
  // Only escape sequences: a terminal whose terminfo names a control character as a key (^H
  // as Left, say) would lose that control key.
  for (KeyString& key : terminfoKeys) {
    key.bytes = SevenBitForm(std::move(key.bytes));
    if (key.bytes.size() >= 2 && key.bytes[0] == kEscape) terminfoKeys_.push_back(std::move(key));
  }
  LearnShortKeys();
}

void InputDecoder::LearnShortKeys() {
  std::vector<TerminalInput> out;
  for (const char introducer : {'[', 'O'}) {
    for (unsigned char final = kFirstFinal; final <= kLastFinal; ++final) {
      // Esc [ M begins a mouse report once reports are on, Esc [ [ a Linux console key.
      if (introducer == '[' && (final == 'M' || final == '[')) continue;
      const char sequence[] = {kEscape, introducer, static_cast<char>(final)};
      out.clear();
      DecodeControlSequence({sequence, sizeof sequence}, 2, introducer, 0, out);
      if (out.size() == 1 && std::holds_alternative<KeyEvent>(out[0]))
        shortKeys_[introducer == 'O'][final - kFirstFinal] = std::get<KeyEvent>(out[0]);
    }
  }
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
  if (!AwaitsExpiry()) return;
  const bool inString = mode_ == Mode::SkippingString;
  mode_ = Mode::Decoding;
  if (inString) {
    // Esc and a string's opening character alone were typed together, with Alt.
    if (!stringHasBody_ && held_.empty() && stringIntroducer_ != 0)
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

bool InputDecoder::HoldsMoreThanAKey() const {
  if (mode_ == Mode::SkippingString) return stringHasBody_ || stringIntroducer_ == 0;
  if (mode_ != Mode::Decoding) return true;
  std::string_view held = held_;
  while (held.size() >= 2 && held[0] == kEscape && held[1] == kEscape) held.remove_prefix(1);
  return held.size() > 2 || (!held.empty() && held[0] != kEscape);
}

InputDecoder::Character InputDecoder::ReadCharacter(std::string_view bytes) const {
  const unsigned char lead = Byte(bytes, 0);
  if (!characters_.utf8) return {characters_.upperHalf[lead - 0x80u], 1};
  // A byte 0x80-0x9F that follows no lead byte is an 8-bit C1 control.
  if (IsC1Control(lead)) return {lead, 1};
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return {0, 1};
  std::size_t continued = 1;
  while (continued < length && continued < bytes.size() && IsContinuation(Byte(bytes, continued)))
    ++continued;
  if (continued == bytes.size() && continued < length) return {0, 0};
  // A character that is not valid goes with the continuation bytes after its lead byte, so
  // that none of them is taken for a C1 control.
  if (continued < length) return {0, continued};
  const auto decoded = DecodeUtf8(bytes, 0);
  if (!decoded) return {0, continued};
  return {decoded->first, decoded->second};
}

bool InputDecoder::HoldsPartCharacter() const {
  return characters_.utf8 && Utf8Length(Byte(held_, 0)) != 0 && ReadCharacter(held_).length == 0;
}

std::size_t InputDecoder::DecodeOne(std::string_view bytes, std::vector<TerminalInput>& out) {
  const unsigned char lead = Byte(bytes, 0);
  if (lead == keys::kEsc) return DecodeEscape(bytes, out);
  if (lead == '\n' && lineFeedIsEnter_) {
    out.emplace_back(KeyEvent{false, keys::kEnter});
    return 1;
  }
  if (lead < 0x80) {
    Emit(MapTypedCharacter(lead), out);
    return 1;
  }
  const Character character = ReadCharacter(bytes);
  if (character.length == 0) return 0;
  if (IsC1Control(character.code))
    return DecodeC1Control(bytes, character.length, static_cast<char>(character.code - 0x40), out);
  if (character.code != 0) Emit(MapTypedCharacter(character.code), out);
  return character.length;
}

std::size_t InputDecoder::DecodeC1Control(std::string_view bytes, std::size_t length,
                                          char introducer, std::vector<TerminalInput>& out) {
  if (introducer == '[' || introducer == 'O')
    return DecodeControlSequence(bytes, length, introducer, 0, out);
  if (OpensString(introducer)) OpenString(0);
  // Any other C1 control, a string terminator outside a string too, is dropped by itself.
  return length;
}

void InputDecoder::OpenString(char introducer) {
  mode_ = Mode::SkippingString;
  stringIntroducer_ = introducer;
  stringHasBody_ = false;
}

std::size_t InputDecoder::DecodeEscape(std::string_view bytes, std::vector<TerminalInput>& out) {
  if (bytes.size() < 2) return 0;
  const char second = bytes[1];
  if (second == '[' || second == 'O') {
    if (bytes.size() >= 3 && IsFinal(Byte(bytes, 2))) {
      if (const std::optional<KeyEvent>& key = ShortKey(second, Byte(bytes, 2))) {
        out.emplace_back(*key);
        return 3;
      }
    }
    return DecodeControlSequence(bytes, 2, second, 0, out);
  }
  if (second == kEscape) {
    // Esc before a key's sequence is Alt with that key (rxvt, screen, older xterm).
    const std::string_view inner = bytes.substr(1);
    if (inner.size() < 2) return 0;
    if (inner[1] == '[' || inner[1] == 'O') {
      if (inner.size() < 3) return 0;
      // Before a mouse report, or a sequence that is no key, Esc is the Esc key itself.
      if (inner[1] == '[' && ((inner[2] == 'M' && mouseReporting_) || inner[2] == '<')) {
        out.emplace_back(KeyEvent{false, keys::kEsc});
        return 1;
      }
      const std::size_t before = out.size();
      const std::size_t used = DecodeControlSequence(inner, 2, inner[1], kAltModifier, out);
      if (used == 0) return 0;
      if (out.size() == before) out.emplace_back(KeyEvent{false, keys::kEsc});
      return used + 1;
    }
    out.emplace_back(KeyEvent{false, keys::kEsc});
    return 1;
  }
  if (OpensString(second)) {
    OpenString(second);
    return 2;
  }
  if (const KeyString* key = TerminfoKey(second, {})) {
    out.emplace_back(MapModifiedTerminalKey(key->key, key->modifiers));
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

std::size_t InputDecoder::DecodeControlSequence(std::string_view bytes, std::size_t start,
                                                char introducer, unsigned modifiers,
                                                std::vector<TerminalInput>& out) {
  const bool ss3 = introducer == 'O';
  if (bytes.size() <= start) return 0;
  if (!ss3 && modifiers == 0) {
    if (bytes[start] == 'M' && mouseReporting_) {
      // Classic mouse report: three raw bytes follow.
      if (bytes.size() < start + 4) return 0;
      EmitMouse(
          DecodeX10Mouse(Byte(bytes, start + 1), Byte(bytes, start + 2), Byte(bytes, start + 3)),
          out);
      return start + 4;
    }
    if (bytes[start] == '<') return DecodeSgrMouseReport(bytes, start, out);
  }
  if (!ss3 && bytes[start] == '[')
    return DecodeLinuxConsoleKey(bytes, start, introducer, modifiers, out);
  std::size_t end = start;
  while (end < bytes.size() && IsParameterOrIntermediate(Byte(bytes, end))) {
    // rxvt ends its shifted keys with '$' (Esc [ 2 $), which is otherwise an intermediate.
    if (!ss3 && bytes[end] == '$' && IsDigits(bytes.substr(start, end - start))) break;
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
    if (end == start && modifiers == 0 && bytes[0] == kEscape)
      Emit(MapAltCharacter(static_cast<unsigned char>(introducer)), out);
    return end;
  }
  const std::string_view parameters = bytes.substr(start, end - start);
  const bool plainCsi = !ss3 && modifiers == 0;
  if (const auto reply = plainCsi ? Reply(parameters, static_cast<char>(final)) : std::nullopt) {
    out.emplace_back(*reply);
  } else if (const KeyString* key = TerminfoKey(introducer, bytes.substr(start, end + 1 - start))) {
    out.emplace_back(MapModifiedTerminalKey(key->key, modifiers | key->modifiers));
  } else if (ss3) {
    Emit(Ss3Key(parameters, static_cast<char>(final), modifiers), out);
  } else {
    Emit(CsiKey(parameters, static_cast<char>(final), modifiers), out);
  }
  return end + 1;
}

std::size_t InputDecoder::DecodeLinuxConsoleKey(std::string_view bytes, std::size_t start,
                                                char introducer, unsigned modifiers,
                                                std::vector<TerminalInput>& out) {
  if (bytes.size() < start + 2) return 0;
  if (!IsFinal(Byte(bytes, start + 1))) return start + 1;
  if (const KeyString* key = TerminfoKey(introducer, bytes.substr(start, 2))) {
    out.emplace_back(MapModifiedTerminalKey(key->key, modifiers | key->modifiers));
  } else {
    Emit(LinuxConsoleKey(bytes[start + 1], modifiers), out);
  }
  return start + 2;
}

std::size_t InputDecoder::DecodeSgrMouseReport(std::string_view bytes, std::size_t start,
                                               std::vector<TerminalInput>& out) {
  // A report runs to its final M or m: a stray letter or sign inside does not end it early.
  const std::size_t first = start + 1;
  std::size_t end = first;
  while (end < bytes.size() && IsPrintable(Byte(bytes, end)) && bytes[end] != 'M' &&
         bytes[end] != 'm') {
    if (end - first >= kMaxMouseParameters) {
      mode_ = Mode::SkippingMouseReport;
      return end;
    }
    ++end;
  }
  if (end == bytes.size()) return 0;
  if (bytes[end] != 'M' && bytes[end] != 'm') return end;
  EmitMouse(DecodeSgrMouse(bytes.substr(first, end - first), bytes[end]), out);
  return end + 1;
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
        if (byte >= 0x80) {
          // Whole characters, so that a byte inside one is never taken for the C1 terminator.
          const Character character = ReadCharacter(bytes.substr(i));
          if (character.length == 0) return i;  // held like a cut-off Esc
          if (character.code == kStringTerminator) {
            mode_ = Mode::Decoding;
            return i + character.length;
          }
          i += character.length - 1;
        }
        stringHasBody_ = true;
        continue;
      case Mode::Decoding:
        return i;
    }
  }
  return bytes.size();
}

const KeyString* InputDecoder::TerminfoKey(char introducer, std::string_view rest) const {
  for (const KeyString& key : terminfoKeys_)
    if (key.bytes.size() == rest.size() + 2 && key.bytes[1] == introducer &&
        std::string_view(key.bytes).substr(2) == rest)
      return &key;
  return nullptr;
}

}  // namespace pulldown::console
