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

constexpr std::uint32_t kNum = records::kNumLock;
constexpr std::uint32_t kExt = records::kEnhancedKey | records::kNumLock;
constexpr std::uint32_t kShift = records::kShift | records::kNumLock;
constexpr std::uint32_t kCtrl = records::kLeftCtrl | records::kNumLock;
constexpr std::uint32_t kAlt = records::kLeftAlt | records::kNumLock;
constexpr std::uint32_t kAltGr = records::kRightAlt | records::kLeftCtrl | records::kNumLock;

struct KeyCase {
  const char* name;
  records::Key record;
  std::optional<KeyEvent> key;
};

constexpr KeyEvent Ordinary(int code) {
  return {false, static_cast<std::uint8_t>(code)};
}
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
    {"up", {true, 1, 0x26, 0x48, 0, kExt}, Extended(72)},
    {"down", {true, 1, 0x28, 0x50, 0, kExt}, Extended(80)},
    {"left", {true, 1, 0x25, 0x4B, 0, kExt}, Extended(75)},
    {"right", {true, 1, 0x27, 0x4D, 0, kExt}, Extended(77)},
    {"home", {true, 1, 0x24, 0x47, 0, kExt}, Extended(71)},
    {"end", {true, 1, 0x23, 0x4F, 0, kExt}, Extended(79)},
    {"page up", {true, 1, 0x21, 0x49, 0, kExt}, Extended(73)},
    {"page down", {true, 1, 0x22, 0x51, 0, kExt}, Extended(81)},
    {"insert", {true, 1, 0x2D, 0x52, 0, kExt}, Extended(82)},
    {"delete", {true, 1, 0x2E, 0x53, 0, kExt}, Extended(83)},
    {"f1", {true, 1, 0x70, 0x3B, 0, kNum}, Extended(59)},
    {"f10", {true, 1, 0x79, 0x44, 0, kNum}, Extended(68)},
    {"f11", {true, 1, 0x7A, 0x57, 0, kNum}, Extended(133)},
    {"f12", {true, 1, 0x7B, 0x58, 0, kNum}, Extended(134)},
    // Shift, Ctrl and Alt with the extended keys: the PC's own codes.
    {"shift f1", {true, 1, 0x70, 0x3B, 0, kShift}, Extended(84)},
    {"ctrl f1", {true, 1, 0x70, 0x3B, 0, kCtrl}, Extended(94)},
    {"alt f1", {true, 1, 0x70, 0x3B, 0, kAlt}, Extended(104)},
    {"shift f12", {true, 1, 0x7B, 0x58, 0, kShift}, Extended(136)},
    {"ctrl up", {true, 1, 0x26, 0x48, 0, kExt | records::kLeftCtrl}, Extended(141)},
    {"right ctrl up", {true, 1, 0x26, 0x48, 0, kExt | records::kRightCtrl}, Extended(141)},
    {"alt up", {true, 1, 0x26, 0x48, 0, kExt | records::kLeftAlt}, Extended(152)},
    {"shift up", {true, 1, 0x26, 0x48, 0, kExt | records::kShift}, Extended(72)},
    {"ctrl alt left",
     {true, 1, 0x25, 0x4B, 0, kExt | records::kLeftAlt | records::kRightCtrl},
     Extended(155)},
    {"ctrl home", {true, 1, 0x24, 0x47, 0, kExt | records::kLeftCtrl}, Extended(119)},
    {"ctrl page down", {true, 1, 0x22, 0x51, 0, kExt | records::kLeftCtrl}, Extended(118)},
    {"alt delete", {true, 1, 0x2E, 0x53, 0, kExt | records::kLeftAlt}, Extended(163)},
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

TEST(WindowsKeyRecordsTest, RecordsBecomeTheKeysTheTerminalLayerGives) {
  for (const KeyCase& c : kCases) EXPECT_EQ(KeyOfRecord(c.record), c.key) << c.name;
}

}  // namespace
