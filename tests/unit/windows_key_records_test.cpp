// Key records as Windows 10's console sends them (US layout unless said), and the PC keys they
// stand for: the same codes the terminal layer gives for the same keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "key_records.h"

namespace {

using pulldown::console::KeyEvent;
using pulldown::console::KeyOfRecord;
namespace records = pulldown::console::records;

// Most cases have NumLock on, as its bit comes with every record while the light is lit; it must
// not be taken for a modifier such as Shift or Ctrl.
constexpr std::uint32_t kNum = records::kNumLock;
constexpr std::uint32_t kExt = records::kEnhancedKey | records::kNumLock;
constexpr std::uint32_t kShift = records::kShift | records::kNumLock;
constexpr std::uint32_t kCtrl = records::kLeftCtrl | records::kNumLock;
constexpr std::uint32_t kAlt = records::kLeftAlt | records::kNumLock;
// Windows reports AltGr as right Alt together with left Ctrl, so both bits are set. A character
// that comes with this pair is text, as '@' from AltGr+Q, and not a Ctrl or Alt key.
constexpr std::uint32_t kAltGr = records::kRightAlt | records::kLeftCtrl | records::kNumLock;

// One record and the key it must give. Each case stands alone, as KeyOfRecord is handed a single
// record and nothing about the ones before it.
struct KeyCase {
  const char* name;
  records::Key record;
  // Empty where the record stands for no key: a modifier by itself, most releases, or a character
  // that code page 437 lacks.
  std::optional<KeyEvent> key;
};

constexpr KeyEvent Ordinary(int code) {
  return {false, static_cast<std::uint8_t>(code)};
}
// A key the PC reports as 0 and a second code. Often that is the scan code, as 0x2D = 45 for
// Alt-X, but not always: Alt-1 has scan code 2 and gives 120.
constexpr KeyEvent Extended(int code) {
  return {true, static_cast<std::uint8_t>(code)};
}

// {down, repeat, virtual key, scan code, character, control keys}
const KeyCase kCases[] = {
    {"letter", {true, 1, 0x41, 0x1E, u'a', kNum}, Ordinary('a')},
    {"shifted letter", {true, 1, 0x41, 0x1E, u'A', kShift}, Ordinary('A')},
    {"caps lock letter", {true, 1, 0x41, 0x1E, u'A', kNum | records::kCapsLock}, Ordinary('A')},
    {"digit", {true, 1, 0x31, 0x02, u'1', kNum}, Ordinary('1')},
    {"space", {true, 1, 0x20, 0x39, u' ', kNum}, Ordinary(' ')},
    {"enter", {true, 1, 0x0D, 0x1C, u'\r', kNum}, Ordinary(13)},
    {"keypad enter", {true, 1, 0x0D, 0x1C, u'\r', kExt}, Ordinary(13)},
    {"esc", {true, 1, 0x1B, 0x01, 0x1B, kNum}, Ordinary(27)},
    {"backspace", {true, 1, 0x08, 0x0E, 0x08, kNum}, Ordinary(8)},
    {"tab", {true, 1, 0x09, 0x0F, u'\t', kNum}, Ordinary(9)},
    {"shift tab", {true, 1, 0x09, 0x0F, u'\t', kShift}, Extended(15)},
    // Shift, Ctrl and Alt with the extended keys beyond the named keys' table.
    {"right ctrl up", {true, 1, 0x26, 0x48, 0, kExt | records::kRightCtrl}, Extended(141)},
    {"ctrl alt left",
     {true, 1, 0x25, 0x4B, 0, kExt | records::kLeftAlt | records::kRightCtrl},
     Extended(155)},
    {"ctrl enter", {true, 1, 0x0D, 0x1C, u'\n', kCtrl}, Ordinary(10)},
    {"alt enter", {true, 1, 0x0D, 0x1C, u'\r', kAlt}, Extended(28)},
    {"ctrl backspace", {true, 1, 0x08, 0x0E, 0x7F, kCtrl}, Ordinary(8)},
    {"alt backspace", {true, 1, 0x08, 0x0E, 0x08, kAlt}, Extended(14)},
    // Ctrl and Alt with characters.
    {"ctrl a", {true, 1, 0x41, 0x1E, 0x01, kCtrl}, Ordinary(1)},
    {"ctrl z", {true, 1, 0x5A, 0x2C, 0x1A, kCtrl}, Ordinary(26)},
    {"ctrl 2", {true, 1, 0x32, 0x03, 0, kCtrl}, Extended(3)},
    {"alt x", {true, 1, 0x58, 0x2D, u'x', kAlt}, Extended(45)},
    {"alt shift q", {true, 1, 0x51, 0x10, u'Q', kAlt | records::kShift}, Extended(16)},
    {"alt 1", {true, 1, 0x31, 0x02, u'1', kAlt}, Extended(120)},
    {"alt equals", {true, 1, 0xBB, 0x0D, u'=', kAlt}, Extended(131)},
    {"ctrl alt d, no character",
     {true, 1, 0x44, 0x20, 0, kAlt | records::kRightCtrl},
     Extended(32)},
    // The keypad, NumLock on: digits and signs; NumLock off: the cursor keys without the
    // enhanced-key bit, the same PC keys.
    {"keypad 8, numlock on", {true, 1, 0x68, 0x48, u'8', kNum}, Ordinary('8')},
    {"keypad 0, numlock on", {true, 1, 0x60, 0x52, u'0', kNum}, Ordinary('0')},
    {"keypad point, numlock on", {true, 1, 0x6E, 0x53, u'.', kNum}, Ordinary('.')},
    {"keypad plus", {true, 1, 0x6B, 0x4E, u'+', kNum}, Ordinary('+')},
    {"keypad slash", {true, 1, 0x6F, 0x35, u'/', kExt}, Ordinary('/')},
    {"keypad 8, numlock off", {true, 1, 0x26, 0x48, 0, 0}, Extended(72)},
    {"keypad 7, numlock off", {true, 1, 0x24, 0x47, 0, 0}, Extended(71)},
    {"keypad 3, numlock off", {true, 1, 0x22, 0x51, 0, 0}, Extended(81)},
    {"keypad 0, numlock off", {true, 1, 0x2D, 0x52, 0, 0}, Extended(82)},
    {"keypad point, numlock off", {true, 1, 0x2E, 0x53, 0, 0}, Extended(83)},
    {"ctrl keypad 4, numlock off", {true, 1, 0x25, 0x4B, 0, records::kLeftCtrl}, Extended(115)},
    {"shift keypad 8, numlock on", {true, 1, 0x26, 0x48, 0, records::kNumLock}, Extended(72)},
    {"keypad 5, numlock off", {true, 1, 0x0C, 0x4C, 0, 0}, std::nullopt},
    // Characters beyond ASCII, and text from AltGr (German layout).
    {"a umlaut", {true, 1, 0xDE, 0x28, u'\u00E4', kNum}, Ordinary(132)},
    {"sharp s", {true, 1, 0xDB, 0x0C, u'\u00DF', kNum}, Ordinary(225)},
    {"altgr q is at", {true, 1, 0x51, 0x10, u'@', kAltGr}, Ordinary('@')},
    {"altgr 7 is a brace", {true, 1, 0x37, 0x08, u'{', kAltGr}, Ordinary('{')},
    {"altgr a (Polish) is a with ogonek, not in code page 437",
     {true, 1, 0x41, 0x1E, u'\u0105', kAltGr},
     std::nullopt},
    {"altgr with no character", {true, 1, 0x46, 0x21, 0, kAltGr}, std::nullopt},
    {"cjk character", {true, 1, 0xE7, 0, u'\u4E2D', kNum}, std::nullopt},
    {"pasted character", {true, 1, 0xE7, 0, u'z', kNum}, Ordinary('z')},
    {"high surrogate", {true, 1, 0xE7, 0, 0xD83D, kNum}, std::nullopt},
    {"low surrogate", {true, 1, 0xE7, 0, 0xDE00, kNum}, std::nullopt},
    // What is no key.
    {"letter released", {false, 1, 0x41, 0x1E, u'a', kNum}, std::nullopt},
    {"up released", {false, 1, 0x26, 0x48, 0, kExt}, std::nullopt},
    {"shift", {true, 1, 0x10, 0x2A, 0, kShift}, std::nullopt},
    {"right shift", {true, 1, 0x10, 0x36, 0, kShift}, std::nullopt},
    {"ctrl", {true, 1, 0x11, 0x1D, 0, kCtrl}, std::nullopt},
    {"alt", {true, 1, 0x12, 0x38, 0, kAlt}, std::nullopt},
    {"altgr's alt", {true, 1, 0x12, 0x38, 0, kAltGr | records::kEnhancedKey}, std::nullopt},
    {"caps lock", {true, 1, 0x14, 0x3A, 0, kNum | records::kCapsLock}, std::nullopt},
    {"num lock", {true, 1, 0x90, 0x45, 0, kExt}, std::nullopt},
    {"windows key", {true, 1, 0x5B, 0x5B, 0, kExt}, std::nullopt},
    // Alt with keypad digits composes a character (Alt+1, 3, 0: é), which comes as Alt is let go.
    {"alt keypad 1", {true, 1, 0x61, 0x4F, 0, kAlt}, std::nullopt},
    {"alt keypad 1, numlock off", {true, 1, 0x23, 0x4F, 0, records::kLeftAlt}, std::nullopt},
    {"alt released with the composed character",
     {false, 1, 0x12, 0x38, u'\u00E9', kNum},
     Ordinary(130)},
    {"alt released alone", {false, 1, 0x12, 0x38, 0, kNum}, std::nullopt},
};

// Every named key the terminal layer maps, alone and with Shift, Ctrl and Alt: the grey keys
// with the enhanced-key bit, the function keys without. {virtual key, scan code, enhanced},
// then the PC's extended codes alone, with Shift, Ctrl, Alt.
struct NamedKeyCase {
  const char* name;
  std::uint16_t virtualKey, scanCode;
  // Whether the record carries the enhanced-key bit. The keypad sends the same virtual keys and
  // scan codes without it when NumLock is off; those are tried in kCases.
  bool enhanced;
  // The second code of the extended key for each modifier. The cursor and editing keys give the
  // same code with Shift as alone, so Shift is lost on them, while the function keys have a code
  // of their own for it.
  int plain, shift, ctrl, alt;
};
// F1 to F10 run in step: Shift adds 25 to the plain code, Ctrl 35 and Alt 45, so F1 goes from 59
// to 84, 94 and 104. F11 and F12 do not carry on from F10's 68 but start at 133 and 134, and each
// modifier adds 2 more: F11 gives 133, 135, 137, 139. A rule worked out from the first ten would
// fail on these two rows.
const NamedKeyCase kNamedKeys[] = {
    {"up", 0x26, 0x48, true, 72, 72, 141, 152},
    {"down", 0x28, 0x50, true, 80, 80, 145, 160},
    {"left", 0x25, 0x4B, true, 75, 75, 115, 155},
    {"right", 0x27, 0x4D, true, 77, 77, 116, 157},
    {"home", 0x24, 0x47, true, 71, 71, 119, 151},
    {"end", 0x23, 0x4F, true, 79, 79, 117, 159},
    {"page up", 0x21, 0x49, true, 73, 73, 132, 153},
    {"page down", 0x22, 0x51, true, 81, 81, 118, 161},
    {"insert", 0x2D, 0x52, true, 82, 82, 146, 162},
    {"delete", 0x2E, 0x53, true, 83, 83, 147, 163},
    {"f1", 0x70, 0x3B, false, 59, 84, 94, 104},
    {"f2", 0x71, 0x3C, false, 60, 85, 95, 105},
    {"f3", 0x72, 0x3D, false, 61, 86, 96, 106},
    {"f4", 0x73, 0x3E, false, 62, 87, 97, 107},
    {"f5", 0x74, 0x3F, false, 63, 88, 98, 108},
    {"f6", 0x75, 0x40, false, 64, 89, 99, 109},
    {"f7", 0x76, 0x41, false, 65, 90, 100, 110},
    {"f8", 0x77, 0x42, false, 66, 91, 101, 111},
    {"f9", 0x78, 0x43, false, 67, 92, 102, 112},
    {"f10", 0x79, 0x44, false, 68, 93, 103, 113},
    {"f11", 0x7A, 0x57, false, 133, 135, 137, 139},
    {"f12", 0x7B, 0x58, false, 134, 136, 138, 140},
};

// Builds four records from each row of kNamedKeys, so a key added to the table is tried with each
// modifier at once. Only the left Ctrl and Alt are used here; the right ones, and two modifiers
// together, are in kCases.
TEST(WindowsKeyRecordsTest, EveryNamedKeyWithEachModifierHasThePcsCode) {
  for (const NamedKeyCase& c : kNamedKeys) {
    // NumLock is on throughout, which shows that it alone changes none of these codes.
    const std::uint32_t base = records::kNumLock | (c.enhanced ? records::kEnhancedKey : 0);
    // Pairs the bit added to the record with the code expected for it; 0 is the key alone.
    const std::pair<std::uint32_t, int> modified[] = {{0, c.plain},
                                                      {records::kShift, c.shift},
                                                      {records::kLeftCtrl, c.ctrl},
                                                      {records::kLeftAlt, c.alt}};
    for (const auto& [modifier, code] : modified) {
      // The character is 0, as these keys type nothing, so the code has to come from the key and
      // the modifiers. Shift with F1 becomes {true, 1, 0x70, 0x3B, 0, NumLock and Shift} and must
      // give 84.
      const records::Key record{true, 1, c.virtualKey, c.scanCode, 0, base | modifier};
      // On a failure the modifier is printed as the number of its control-key bit, not by name.
      EXPECT_EQ(KeyOfRecord(record), Extended(code)) << c.name << " with " << modifier;
    }
  }
}

TEST(WindowsKeyRecordsTest, RecordsBecomeTheKeysTheTerminalLayerGives) {
  for (const KeyCase& c : kCases) EXPECT_EQ(KeyOfRecord(c.record), c.key) << c.name;
}

}  // namespace
