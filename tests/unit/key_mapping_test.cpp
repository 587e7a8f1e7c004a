/*
 * Checks, table by table, how terminal input turns into PC-style key events and mouse reports. The
 * key tests feed named keys, typed characters, Alt characters and modified keys to separate
 * mapping functions and compare the resulting `KeyEvent`, where an empty optional means the input
 * has no PC equivalent. The mouse tests decode SGR and X10 reports, then fold decoded reports into
 * a mask of held buttons. Only that mask carries state from one step to the next, so its calls
 * must stay in order; table rows are independent.
 */
#include "pulldown/console/key_mapping.h"

#include <gtest/gtest.h>

#include <chrono>

#include "pulldown/console/keys.h"
#include "pulldown/console/mouse_report.h"

namespace console = pulldown::console;

namespace {

using console::KeyEvent;
using console::TerminalKey;

// The true flag marks an extended key, whose number is a scan code; Backspace and Enter carry
// character codes 8 and 13 instead. F11 and F12 don't continue the run that ends with F10 at 68:
// they are 133 and 134.
TEST(KeyMappingTest, NamedKeysBecomeExtendedKeys) {
  const std::pair<TerminalKey, KeyEvent> cases[] = {
      {TerminalKey::Up, {true, 72}},       {TerminalKey::Down, {true, 80}},
      {TerminalKey::Left, {true, 75}},     {TerminalKey::Right, {true, 77}},
      {TerminalKey::Home, {true, 71}},     {TerminalKey::End, {true, 79}},
      {TerminalKey::PageUp, {true, 73}},   {TerminalKey::PageDown, {true, 81}},
      {TerminalKey::Insert, {true, 82}},   {TerminalKey::Delete, {true, 83}},
      {TerminalKey::F1, {true, 59}},       {TerminalKey::F10, {true, 68}},
      {TerminalKey::F11, {true, 133}},     {TerminalKey::F12, {true, 134}},
      {TerminalKey::ShiftTab, {true, 15}}, {TerminalKey::Backspace, {false, 8}},
      {TerminalKey::Enter, {false, 13}},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(console::MapTerminalKey(key), expected) << static_cast<int>(key);
}

// ASCII passes through unchanged, except that DEL (0x7F) becomes Backspace's 8 and NUL becomes an
// extended key. Other characters are looked up in code page 437, so U+00E9 gives 130, while U+4E2D
// isn't in that page and gives nothing.
TEST(KeyMappingTest, TypedCharactersBecomeTheirCodePage437Codes) {
  const std::pair<char32_t, std::optional<KeyEvent>> cases[] = {
      {U'a', KeyEvent{false, 'a'}},
      {U'\r', KeyEvent{false, 13}},
      {U'\t', KeyEvent{false, 9}},
      {0x7F, KeyEvent{false, 8}},
      {0x01, KeyEvent{false, 1}},
      {0x1A, KeyEvent{false, 26}},
      {0x1B, KeyEvent{false, 27}},
      {U'\u00E9', KeyEvent{false, 130}},
      {U'\u00A3', KeyEvent{false, 156}},
      {U'\u2592', KeyEvent{false, 177}},
      {0, KeyEvent{true, 3}},
      {U'\u4E2D', std::nullopt},
  };
  for (const auto& [ch, expected] : cases)
    EXPECT_EQ(console::MapTypedCharacter(ch), expected) << static_cast<unsigned>(ch);
}

// Alt selects a physical key, not a character, so '1' and '!' share code 120. Space stays an
// ordinary character. U+00E9 yields nothing here although it maps when typed without Alt.
TEST(KeyMappingTest, AltWithACharacterIsThePcsAltKey) {
  const std::pair<char32_t, std::optional<KeyEvent>> cases[] = {
      {U'x', KeyEvent{true, 45}},  {U'Q', KeyEvent{true, 16}},   {U'1', KeyEvent{true, 120}},
      {U'!', KeyEvent{true, 120}}, {U'0', KeyEvent{true, 129}},  {U'=', KeyEvent{true, 131}},
      {U'[', KeyEvent{true, 26}},  {U'/', KeyEvent{true, 53}},   {U'\r', KeyEvent{true, 28}},
      {0x7F, KeyEvent{true, 14}},  {U' ', KeyEvent{false, ' '}}, {0x01, std::nullopt},
      {0x1B, std::nullopt},        {U'\u00E9', std::nullopt},
  };
  for (const auto& [ch, expected] : cases)
    EXPECT_EQ(console::MapAltCharacter(ch), expected) << static_cast<unsigned>(ch);
}

// Alt wins over Ctrl: Up gives 152 with Alt alone and with both. Where a combination has no code
// of its own, the plain key's event comes back, as with Shift+Up, which stays 72.
TEST(KeyMappingTest, ModifiedKeysTakeThePcsOwnCodesOrTheKeyItself) {
  struct Case {
    TerminalKey key;
    unsigned modifiers;
    KeyEvent expected;
  };
  const unsigned shift = console::kShiftModifier, alt = console::kAltModifier,
                 ctrl = console::kCtrlModifier;
  const Case cases[] = {
      {TerminalKey::Left, ctrl, {true, 115}},     {TerminalKey::Right, ctrl, {true, 116}},
      {TerminalKey::End, ctrl, {true, 117}},      {TerminalKey::PageDown, ctrl, {true, 118}},
      {TerminalKey::Home, ctrl, {true, 119}},     {TerminalKey::PageUp, ctrl, {true, 132}},
      {TerminalKey::Up, ctrl, {true, 141}},       {TerminalKey::Down, ctrl, {true, 145}},
      {TerminalKey::Up, shift, {true, 72}},       {TerminalKey::Up, alt, {true, 152}},
      {TerminalKey::Up, alt | ctrl, {true, 152}}, {TerminalKey::F1, shift, {true, 84}},
      {TerminalKey::F10, ctrl, {true, 103}},      {TerminalKey::F10, alt, {true, 113}},
      {TerminalKey::F12, shift, {true, 136}},     {TerminalKey::ShiftTab, ctrl, {true, 15}},
      {TerminalKey::Enter, ctrl, {false, 10}},    {TerminalKey::Enter, alt, {true, 28}},
      {TerminalKey::Backspace, ctrl, {false, 8}}, {TerminalKey::Delete, 0, {true, 83}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::MapModifiedTerminalKey(c.key, c.modifiers), c.expected)
        << static_cast<int>(c.key) << " with " << c.modifiers;
}

TEST(MouseReportTest, SgrReportsGiveCellsAndButtons) {
  using console::MouseReport;
  struct Case {
    const char* parameters;
    char final;
    MouseReport::Kind kind;
    int column, row;
    // A mask bit, not the button number on the wire: codes 0, 2 and 1 become 1, 2 and 4. It is 0
    // for the wheel and for motion with nothing held, as in 35 = 32 (motion) + 3 (no button).
    std::uint16_t button;
  };
  const Case cases[] = {
      {"0;10;5", 'M', MouseReport::Kind::Press, 10, 5, 1},
      {"2;3;4", 'M', MouseReport::Kind::Press, 3, 4, 2},
      {"1;3;4", 'M', MouseReport::Kind::Press, 3, 4, 4},
      {"0;10;5", 'm', MouseReport::Kind::Release, 10, 5, 1},
      {"32;20;7", 'M', MouseReport::Kind::Motion, 20, 7, 1},
      {"35;20;7", 'M', MouseReport::Kind::Motion, 20, 7, 0},
      {"64;2;2", 'M', MouseReport::Kind::WheelUp, 2, 2, 0},
      {"65;2;2", 'M', MouseReport::Kind::WheelDown, 2, 2, 0},
      {"69;2;2", 'M', MouseReport::Kind::WheelDown, 2, 2, 0},    // with Shift
      {"16;200;90", 'M', MouseReport::Kind::Press, 200, 90, 1},  // with Ctrl
  };
  for (const Case& c : cases) {
    const auto report = console::DecodeSgrMouse(c.parameters, c.final);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(report) << c.parameters;
    EXPECT_EQ(report->kind, c.kind) << c.parameters;
    EXPECT_EQ(report->column, c.column) << c.parameters;
    EXPECT_EQ(report->row, c.row) << c.parameters;
    EXPECT_EQ(report->button, c.button) << c.parameters;
  }
  // Rejected are wrong field counts, stray characters, coordinates below 1 (cells count from one),
  // numbers too large for an int, wheel codes other than up and down (66, 67), and codes from 128
  // up.
  for (const char* bad : {"", "0;10", "0;10;5;1", "0;0;5", "a;1;1", "0;10;5x", "0;-1;5",
                          "0;99999999999;5", "128;1;1", "256;1;1", "66;1;1", "67;1;1"})
    EXPECT_FALSE(console::DecodeSgrMouse(bad, 'M')) << bad;
  EXPECT_FALSE(console::DecodeSgrMouse("64;1;1", 'm')) << "the wheel is never released";
  EXPECT_FALSE(console::DecodeSgrMouse("0;1;1", 'x'));
}

TEST(MouseReportTest, ButtonsFollowPressesAndReleases) {
  using console::MouseReport;
  std::uint16_t buttons = 0;
  buttons = console::ButtonsAfter(buttons, *console::DecodeSgrMouse("0;1;1", 'M'));
  buttons = console::ButtonsAfter(buttons, *console::DecodeSgrMouse("2;1;1", 'M'));
  EXPECT_EQ(buttons, 3);
  // Motion names just one button, yet the mask must stay 3, since the second button is still down.
  buttons = console::ButtonsAfter(buttons, *console::DecodeSgrMouse("32;5;1", 'M'));
  EXPECT_EQ(buttons, 3);
  // Releasing button code 0 clears bit 1 alone, so 3 becomes 2.
  buttons = console::ButtonsAfter(buttons, *console::DecodeSgrMouse("0;5;1", 'm'));
  EXPECT_EQ(buttons, 2);
  // X10: release names no button.
  const auto release = console::DecodeX10Mouse(32 + 3, 32 + 5, 32 + 1);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->kind, MouseReport::Kind::Release);
  // With no button named, every held bit has to be dropped, taking the mask from 2 to 0.
  EXPECT_EQ(console::ButtonsAfter(buttons, *release), 0);
  EXPECT_FALSE(console::DecodeX10Mouse(32 + 128, 33, 33));  // button 8
  // The same offset is removed from coordinates: 112 and 57 decode to column 80, row 25.
  const auto press = console::DecodeX10Mouse(32, 32 + 80, 32 + 25);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->column, 80);
  EXPECT_EQ(press->row, 25);
}

}  // namespace
