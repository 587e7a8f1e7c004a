/*
 * Checks the layer that passes five mouse words to the driver and back, and what MouseInit derives
 * from it. The tests load MouseRegs, make a call and read the same words again, since the driver's
 * answers overwrite the request. DrawMenuBar runs in the fixture's constructor, so each test
 * starts from the four-title menu with no driver until it installs one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "menu_fixture.h"

namespace pulldown::testing {
namespace {

class MouseAccessTest : public MenuTest {
 protected:
  MouseAccessTest() { DrawMenuBar(); }
  static std::array<Integer, 5> Regs() {
    return {MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]};
  }
  static void SetRegs(std::array<Integer, 5> words) {
    for (int i = 1; i <= 5; ++i) MouseRegs[i] = words[static_cast<std::size_t>(i - 1)];
  }
  // Hands over the MouseRegs elements themselves, so Regs() afterwards shows what the call wrote
  // back.
  static void Call() {
    MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  }
  using Words = std::array<Integer, 5>;
};

TEST_F(MouseAccessTest, WithoutADriverMouseInitClearsTheWordsOnly) {
  SetRegs({7, 7, 7, 7, 7});
  for (int i = 1; i <= kMaxTitles; ++i) TitleWidths[i] = 33;
  EXPECT_FALSE(MousePresent());
  MouseInit();
  EXPECT_EQ(Regs(), (Words{0, 0, 0, 0, 0}));
  // Titles are measured only when a driver is present, so the 33s survive.
  EXPECT_EQ(TitleWidths[1], 33);
  EXPECT_EQ(TitleWidths[4], 33);
  EXPECT_EQ(console::MousePointerLevel(), -1);  // never shown
}

TEST_F(MouseAccessTest, WithADriverMouseInitResetsShowsAndMeasuresTheTitles) {
  Script().SetMouseInstalled(true);
  SetRegs({7, 7, 7, 7, 7});
  TitleTexts[3] = std::string(79, 'x');  // 1 + 79 characters: cut to 80
  TitleWidths[5] = 33;
  EXPECT_TRUE(MousePresent());
  MouseInit();
  EXPECT_EQ(Regs(), (Words{1, 0, 0, 0, 0}));  // the show request as the driver handed it back
  EXPECT_EQ(console::MousePointerLevel(), 0);
  // A width is the hot key plus the text: E and "dit" give 1 + 3 = 4.
  EXPECT_EQ(TitleWidths[1], 4);
  EXPECT_EQ(TitleWidths[2], 4);
  EXPECT_EQ(TitleWidths[3], 80);
  EXPECT_EQ(TitleWidths[4], 9);
  EXPECT_EQ(TitleWidths[5], 33);  // beyond MenuCount
}

TEST_F(MouseAccessTest, AMenuCountAboveTenMeasuresTenTitles) {
  Script().SetMouseInstalled(true);
  for (int i = 1; i <= kMaxTitles; ++i)
    TitleTexts[i] = std::string(static_cast<std::size_t>(i), 'x');
  for (const int count : {11, 100, 32767}) {
    for (int i = 1; i <= kMaxTitles; ++i) TitleWidths[i] = 0;
    MenuCount = static_cast<Integer>(count);
    MouseInit();
    // Title i has i characters after its hot key, hence i + 1; title 10 gives 11.
    for (int i = 1; i <= kMaxTitles; ++i) EXPECT_EQ(TitleWidths[i], i + 1) << count;
  }
}

TEST_F(MouseAccessTest, PointerCallsOverwriteThePolledWords) {
  Script().SetMouseInstalled(true);
  MouseInit();
  Script().Mouse({100, 40, 2});
  SetRegs({3, 0, 11, 12, 77});
  Call();
  EXPECT_EQ(Regs(), (Words{3, 2, 100, 40, 77}));  // word 5 keeps what it held
  HideMouse();
  EXPECT_EQ(Regs(), (Words{2, 0, 0, 0, 0}));
  EXPECT_EQ(console::MousePointerLevel(), -1);
  HideMouse();
  EXPECT_EQ(console::MousePointerLevel(), -2);
  // Shows and hides are counted: from -2 this show reaches -1 and the next reaches 0, where the
  // pointer is visible.
  ShowMouse();
  EXPECT_EQ(Regs(), (Words{1, 0, 0, 0, 0}));
  ShowMouse();
  ShowMouse();  // a show while visible changes nothing
  EXPECT_EQ(console::MousePointerLevel(), 0);
  // One hide is enough to reach -1, so the surplus show was not stored up.
  HideMouse();
  EXPECT_EQ(console::MousePointerLevel(), -1);
}

TEST_F(MouseAccessTest, OtherFunctionsPassThroughUnchanged) {
  Script().SetMouseInstalled(true);
  SetRegs({4, 0, 320, 96, 5});  // set position: nothing this driver keeps
  Call();
  EXPECT_EQ(Regs(), (Words{4, 0, 320, 96, 5}));
  SetRegs({16, 1, 2, 3, 4});  // the exclusion area moves words 2 to 5 into CX, DX, SI, DI
  Call();
  // Words 3 and 4 come back from CX and DX, so the 2 and 3 passed in return as 1 and 2.
  EXPECT_EQ(Regs(), (Words{16, 1, 1, 2, 4}));
}

}  // namespace
}  // namespace pulldown::testing
