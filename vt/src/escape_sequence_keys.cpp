#include "escape_sequence_keys.h"

#include "pulldown/console/key_mapping.h"
#include "pulldown/console/keys.h"

namespace pulldown::console {
namespace {

constexpr int kFirstKeypadCode = 57399;

struct Numbers {
  int values[3] = {0, 0, 0};  // an empty or missing one is 0
  int count = 0;
  // The keyboard protocol's event type, after the modifiers (1;5:3): 1 press, 2 repeat,
  // 3 release; 0 when none is given.
  int event = 0;
};
constexpr int kReleaseEvent = 3;

// "1;5" as numbers. A parameter's sub-parameters (after ':') are passed over, but for the
// second's first, the event type. Nothing for text that is not plain numbers, or has more than
// three of them, or one over 5 digits.
std::optional<Numbers> ParseNumbers(std::string_view text) {
  Numbers numbers;
  if (text.empty()) return numbers;
  numbers.count = 1;
  int subParameter = 0;  // of the current parameter, 0 before its first ':'
  int digits = 0;
  for (const char c : text) {
    if (c == ';') {
      if (numbers.count == 3) return std::nullopt;
      ++numbers.count;
      subParameter = 0;
      digits = 0;
    } else if (c == ':') {
      ++subParameter;
      digits = 0;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    } else if (subParameter == 0 || (subParameter == 1 && numbers.count == 2)) {
      if (++digits > 5) return std::nullopt;
      int& value = subParameter == 0 ? numbers.values[numbers.count - 1] : numbers.event;
      value = value * 10 + (c - '0');
    }
  }
  return numbers;
}

// xterm's modifier parameter: 1 plus the bits Shift 1, Alt 2, Ctrl 4, Meta 8 (as Alt).
std::optional<unsigned> Modifiers(int parameter) {
  if (parameter <= 1) return 0u;
  if (parameter > 256) return std::nullopt;
  const auto bits = static_cast<unsigned>(parameter - 1);
  return (bits & 7u) | ((bits & 8u) != 0 ? kAltModifier : 0u);
}

std::optional<TerminalKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return TerminalKey::Up;
    case 'B':
      return TerminalKey::Down;
    case 'C':
      return TerminalKey::Right;
    case 'D':
      return TerminalKey::Left;
    case 'H':
      return TerminalKey::Home;
    case 'F':
      return TerminalKey::End;
    case 'P':
      return TerminalKey::F1;
    case 'Q':
      return TerminalKey::F2;
    case 'R':
      return TerminalKey::F3;
    case 'S':
      return TerminalKey::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's Esc [ a .. d (with Shift) and Esc O a .. d (with Ctrl).
std::optional<TerminalKey> LowerLetterArrow(char final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return LetterKey(static_cast<char>(final - 'a' + 'A'));
}

std::optional<TerminalKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return TerminalKey::Home;
    case 2:
      return TerminalKey::Insert;
    case 3:
      return TerminalKey::Delete;
    case 4:
    case 8:
      return TerminalKey::End;
    case 5:
      return TerminalKey::PageUp;
    case 6:
      return TerminalKey::PageDown;
    case 23:
      return TerminalKey::F11;
    case 24:
      return TerminalKey::F12;
    default:
      break;
  }
  if (number >= 11 && number <= 15)
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + number - 11);
  if (number >= 17 && number <= 21)
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F6) + number - 17);
  return std::nullopt;
}

// The keypad's keys in the keyboard protocol's Esc [ code u: its own numbers, from 57399.
std::optional<KeyEvent> KeypadKey(int code, unsigned modifiers);

// A character with modifiers, as kitty's Esc [ code ; modifiers u and xterm's
// Esc [ 27 ; modifiers ; code ~ report it.
std::optional<KeyEvent> CharacterKey(int code, unsigned modifiers) {
  const bool alt = (modifiers & kAltModifier) != 0, ctrl = (modifiers & kCtrlModifier) != 0;
  if (code >= kFirstKeypadCode) return KeypadKey(code, modifiers);
  switch (code) {
    case keys::kEnter:
      return MapModifiedTerminalKey(TerminalKey::Enter, modifiers);
    case keys::kBackspace:
    case 127:
      return MapModifiedTerminalKey(TerminalKey::Backspace, modifiers);
    case keys::kTab:
      if (alt) return MapAltCharacter(U'\t');
      if (ctrl) return KeyEvent{true, 148};
      if ((modifiers & kShiftModifier) != 0) return KeyEvent{true, keys::kShiftTab};
      return KeyEvent{false, keys::kTab};
    case keys::kEsc:
      return KeyEvent{false, keys::kEsc};
    default:
      break;
  }
  if (code <= 0 || code > 0x10FFFF) return std::nullopt;
  if (alt) return MapAltCharacter(static_cast<char32_t>(code));
  if (ctrl && ((code >= 0x40 && code < 0x80) || code == ' '))
    return MapTypedCharacter(static_cast<char32_t>(code & 0x1F));
  if ((modifiers & kShiftModifier) != 0 && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  return MapTypedCharacter(static_cast<char32_t>(code));
}

std::optional<KeyEvent> Modified(std::optional<TerminalKey> key, std::optional<unsigned> modifiers,
                                 unsigned extra) {
  if (!key || !modifiers) return std::nullopt;
  return MapModifiedTerminalKey(*key, *modifiers | extra);
}

std::optional<KeyEvent> KeypadKey(int code, unsigned modifiers) {
  // 57399 to 57416: 0 to 9 . / * - + Enter = ,  Then Left, Right, Up, Down, PgUp, PgDn, Home,
  // End, Ins, Del.
  constexpr std::string_view kCharacters = "0123456789./*-+\r=,";
  constexpr TerminalKey kNamed[] = {TerminalKey::Left,  TerminalKey::Right,  TerminalKey::Up,
                                    TerminalKey::Down,  TerminalKey::PageUp, TerminalKey::PageDown,
                                    TerminalKey::Home,  TerminalKey::End,    TerminalKey::Insert,
                                    TerminalKey::Delete};
  const auto index = static_cast<std::size_t>(code - kFirstKeypadCode);
  if (index < kCharacters.size()) return CharacterKey(kCharacters[index], modifiers);
  if (index - kCharacters.size() < std::size(kNamed))
    return MapModifiedTerminalKey(kNamed[index - kCharacters.size()], modifiers);
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> CsiKey(std::string_view parameters, char final, unsigned modifiers) {
  const auto numbers = ParseNumbers(parameters);
  if (!numbers) return std::nullopt;
  const int first = numbers->values[0], second = numbers->values[1];
  const int count = numbers->count;
  // A terminal asked for presses alone may still report releases: a key is acted on once.
  if (numbers->event == kReleaseEvent) return std::nullopt;
  switch (final) {
    case '~':
      if (first == 27 && count == 3) {
        const auto named = Modifiers(second);
        if (!named) return std::nullopt;
        return CharacterKey(numbers->values[2], *named | modifiers);
      }
      if (count > 2) return std::nullopt;
      return Modified(TildeKey(first), Modifiers(second), modifiers);
    case '$':  // rxvt: with Shift, Ctrl, Ctrl+Shift
    case '^':
    case '@': {
      if (count != 1) return std::nullopt;
      const unsigned named = final == '$'   ? kShiftModifier
                             : final == '^' ? kCtrlModifier
                                            : kCtrlModifier | kShiftModifier;
      return Modified(TildeKey(first), named, modifiers);
    }
    case 'u':
      // The modifiers are 1 plus their bits: 0 is no key's.
      if (count >= 2 && second == 0) return std::nullopt;
      return Modifiers(second) ? CharacterKey(first, *Modifiers(second) | modifiers) : std::nullopt;
    case 'Z':
      if (count > 2 || first > 1) return std::nullopt;
      return Modified(TerminalKey::ShiftTab, Modifiers(second), modifiers);
    default:
      break;
  }
  if (const auto arrow = LowerLetterArrow(final))
    return count == 0 ? Modified(arrow, kShiftModifier, modifiers) : std::nullopt;
  // Esc [ 1 ; 5 C, and the older Esc [ 5 C with the modifier alone.
  if (count > 2 || (count == 2 && first > 1)) return std::nullopt;
  return Modified(LetterKey(final), Modifiers(count == 2 ? second : first), modifiers);
}

std::optional<KeyEvent> Ss3Key(std::string_view parameters, char final, unsigned modifiers) {
  const auto numbers = ParseNumbers(parameters);
  if (!numbers || numbers->count > 2 || (numbers->count == 2 && numbers->values[0] > 1))
    return std::nullopt;
  // Esc O 5 C: older xterms put the modifier here.
  const auto named = Modifiers(numbers->values[numbers->count == 2 ? 1 : 0]);
  if (!named) return std::nullopt;
  const unsigned all = *named | modifiers;
  if (final == 'M') return MapModifiedTerminalKey(TerminalKey::Enter, all);
  if (const auto arrow = LowerLetterArrow(final))
    return MapModifiedTerminalKey(*arrow, all | kCtrlModifier);
  // The keypad in application mode: * + , - . / 0-9, = and Tab.
  char typed = 0;
  if (final >= 'j' && final <= 'y') typed = "*+,-./0123456789"[final - 'j'];
  if (final == 'X') typed = '=';
  if (final == 'I') typed = '\t';
  if (typed != 0) {
    if ((all & kAltModifier) != 0) return MapAltCharacter(static_cast<unsigned char>(typed));
    return KeyEvent{false, static_cast<std::uint8_t>(typed)};
  }
  return Modified(LetterKey(final), all, 0);
}

std::optional<KeyEvent> LinuxConsoleKey(char final, unsigned modifiers) {
  if (final < 'A' || final > 'E') return std::nullopt;
  return MapModifiedTerminalKey(
      static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + (final - 'A')), modifiers);
}

}  // namespace pulldown::console
