/*
 * Checks that saved screens come back in the right order and with nothing but their cells, and
 * that the display kind decides the buffer and cursor shape used. The tests paint the whole screen
 * with one letter, save it, paint another and restore, so a single cell tells which screen is
 * showing. Editions differ: one keeps a stack of ten, the basic one a single screen that can be
 * restored repeatedly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library_fixture.h"
#include "screen_probe.h"

namespace pulldown::testing {
namespace {

class SaveStackTest : public LibraryTest {
 protected:
  // Fills the screen with one recognisable character.
  void Paint(char c) {
    console::SetWindow(1, 1, 80, 25);
    console::MoveCursor(1, 1);
    // Stops one cell short, at 1999 characters, because writing the last cell would scroll the
    // screen.
    for (int i = 0; i < 80 * 25 - 1; ++i) console::WriteChar(static_cast<std::uint8_t>(c));
  }
  char Shown() { return static_cast<char>(GlyphAt(1, 1)); }
};

#if PULLDOWN_EDITION != PULLDOWN_BASIC
TEST_F(SaveStackTest, ElevenSavesThenElevenRestoresLoseTheTenth) {
  for (int i = 1; i <= 11; ++i) {
    Paint(static_cast<char>('A' + i - 1));
    SaveScreen();
  }
  EXPECT_EQ(SaveLevel, 10);
  Paint('z');
  std::string shown;
  for (int i = 1; i <= 10; ++i) {
    RestoreScreen();
    shown += Shown();
  }
  EXPECT_EQ(shown, "KIHGFEDCBA");
  EXPECT_EQ(SaveLevel, 0);
  // A fresh letter, so a restore from the empty stack would show.
  Paint('z');
  RestoreScreen();  // empty: nothing changes
  EXPECT_EQ(Shown(), 'z');
  EXPECT_EQ(SaveLevel, 0);
}
#else
TEST_F(SaveStackTest, BasicEditionRestoresItsOneScreenAgainAndAgain) {
  Paint('q');
  RestoreScreen();  // nothing saved yet: nothing changes
  EXPECT_EQ(Shown(), 'q');
  SaveScreen();
  Paint('r');
  RestoreScreen();
  EXPECT_EQ(Shown(), 'q');
  Paint('s');
  RestoreScreen();
  EXPECT_EQ(Shown(), 'q');
}
#endif

TEST_F(SaveStackTest, ARestoreBringsBackOnlyTheCells) {
  console::SetForeground(kYellow);
  console::SetBackground(kBlue);
  Paint('m');
  std::uint8_t saved[console::kCellBytes];
  std::memcpy(saved, console::CellBuffer(), sizeof saved);
  SaveScreen();
  console::SetForeground(kGreen);
  console::SetBackground(kMagenta);
  Paint('n');
  console::SetWindow(3, 4, 10, 12);
  console::MoveCursor(2, 3);
  RestoreScreen();
  EXPECT_EQ(std::memcmp(saved, console::CellBuffer(), sizeof saved), 0);
  // Magenta (5) as background and green (2) as foreground give 0x52, the colours set after the
  // save.
  EXPECT_EQ(Screen().CurrentAttribute(), 0x52);
  EXPECT_EQ(Screen().Window(), (console::Rect{3, 4, 10, 12}));
  // Screen positions: column 2 and row 3 in a window starting at 3, 4 are 3 + 2 - 1 = 4 and 4 + 3
  // - 1 = 6.
  EXPECT_EQ(Screen().CursorColumn(), 4);
  EXPECT_EQ(Screen().CursorRow(), 6);
}

TEST_F(SaveStackTest, DisplayKindChoosesTheBufferAndTheCursorShape) {
  struct Case {
    int mode;
    bool colour;
    std::uint16_t segment;
    std::uint8_t start, end;
  };
  for (const Case& c : {Case{3, true, 0xB800, 6, 7}, Case{7, false, 0xB000, 11, 12},
                        Case{2, false, 0xB800, 6, 7}}) {
    Script().SetTextMode(c.mode);
    EXPECT_EQ(IsColorDisplay(), c.colour) << c.mode;
    SaveScreen();
    EXPECT_EQ(ScreenPtr.segment, c.segment) << c.mode;
    EXPECT_EQ(ScreenPtr.offset, 0);
    RestoreScreen();
    CursorOn();
    EXPECT_EQ(console::ScreenProbe::CursorStart(Screen()), c.start) << c.mode;
    EXPECT_EQ(console::ScreenProbe::CursorEnd(Screen()), c.end) << c.mode;
    EXPECT_TRUE(Screen().CursorVisible());
    CursorOff();
    EXPECT_EQ(console::ScreenProbe::CursorStart(Screen()), 0x30);
    EXPECT_FALSE(Screen().CursorVisible());
  }
}

TEST(LibraryStart, EndsWithExitCode203WithoutStorageForTheSaveStack) {
  HeadlessSession session;
  console::SetStorageFailure(0);
  const RunOutcome outcome = session.Run([] {
    InitialiseLibrary();
    return 0;
  });
  // The setting outlives the session, so it is put back before the checks; later tests need
  // storage.
  console::SetStorageFailure(-1);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Ended);
  EXPECT_EQ(outcome.exitCode, 203);
}

}  // namespace
}  // namespace pulldown::testing
