/*
 * Runs the notes program headless with scripted keys and mouse events, then checks the screen it
 * leaves. Each test makes its own ProgramSession, adds its input and calls Run, which stops when
 * the program waits for more input or returns.
 */
#include "notes.h"

#include <gtest/gtest.h>

#include "pulldown/console/colours.h"
#include "pulldown_testing/gtest.h"
#include "pulldown_testing/program_session.h"

using namespace pulldown::testing;
using namespace pulldown::console::colours;
using Kind = RunOutcome::Kind;

// The background goes in the upper four bits and the foreground in the lower: Attr(15, 2) is 0x2F.
constexpr std::uint8_t Attr(int fore, int back) {
  return static_cast<std::uint8_t>(back << 4 | fore);
}

TEST(Notes, StartsWithFileHighlighted) {
  ProgramSession session;
  const RunOutcome outcome = session.Run(RunNotes);  // no script: runs until it waits for input
  ASSERT_EQ(outcome.kind, Kind::WaitingForInput) << outcome;

  const pulldown::console::Screen& screen = session.Screen();
  // The five letters are centred in 80 columns: 37 blanks on the left, so the text starts at
  // column 38.
  EXPECT_EQ(TextAt(screen, 38, 1, 5), "Notes");
  EXPECT_EQ(TextAt(screen, 3, 2, 4), "File");
  EXPECT_EQ(screen.Attribute(3, 2), Attr(kWhite, kGreen));  // highlighted
  EXPECT_EQ(TextAt(screen, 10, 2, 4), "Help");
  // Two cells tell the hot letter's colour from that of the rest of the title.
  EXPECT_EQ(screen.Attribute(10, 2), Attr(kYellow, kBlue));  // hot letter
  EXPECT_EQ(screen.Attribute(11, 2), Attr(kWhite, kBlue));
  EXPECT_TRUE(MatchesGolden(screen, NOTES_GOLDEN_DIR "/notes_start.screen"));
}

TEST(Notes, NewSaysSoBelowTheMenu) {
  ProgramSession session;
  // The f opens the File box and the n chooses New; the program then waits for the next key.
  session.Script().Text("fn");
  ASSERT_EQ(session.Run(RunNotes).kind, Kind::WaitingForInput);
  EXPECT_EQ(TextAt(session.Screen(), 3, 12, 28), "A new note would start here.");
}

// Each step from the start: the keys typed, then a text the screen shows.
TEST(Notes, OpenShowsTheChosenNoteInAWindowUntilEnter) {
  const struct {
    std::string_view keys;
    int column, row;
    std::string text;
  } steps[] = {
      {"fo", 20, 7, "2 Letters"},    // the pop-up lists the notes
      {"fo2", 27, 10, "Letters"},    // the window shows the one chosen
      {"fo2\r", 27, 10, "       "},  // Enter closes it and gives the screen back
  };
  for (const auto& step : steps) {
    // Every step replays its keys in a session of its own, so no step builds on the one before.
    // The window's corner is (25, 9) and the note is written at (3, 2) inside it, hence column 27,
    // row 10.
    ProgramSession session;
    session.Script().Text(step.keys);
    ASSERT_EQ(session.Run(RunNotes).kind, Kind::WaitingForInput) << step.keys;
    EXPECT_EQ(TextAt(session.Screen(), step.column, step.row, static_cast<int>(step.text.size())),
              step.text)
        << step.keys;
  }
}

TEST(Notes, ClickingHelpChoosesIt) {
  ProgramSession session;
  // Set before Run, because RunNotes looks for the mouse as it starts.
  session.Script().SetMouseInstalled(true);
  // A press and a release on the second letter of Help, which covers columns 10 to 13. Its box has
  // no entries, so the click alone makes the choice.
  session.Script().MouseAt(11, 2, 1).MouseAt(11, 2, 0);
  ASSERT_EQ(session.Run(RunNotes).kind, Kind::WaitingForInput);
  EXPECT_EQ(TextAt(session.Screen(), 3, 12, 6), "Type F");
}

TEST(Notes, QuitEndsWithACleanScreen) {
  ProgramSession session;
  session.Script().Text("fq");
  const RunOutcome outcome = session.Run(RunNotes);
  // Returned, not WaitingForInput, shows that the loop really ended.
  EXPECT_EQ(outcome.kind, Kind::Returned) << outcome;
  EXPECT_EQ(outcome.exitCode, 0);
  // Row 2 held the menu bar, so 80 blanks show it was cleared.
  EXPECT_EQ(TextAt(session.Screen(), 1, 2, 80), std::string(80, ' '));
  EXPECT_TRUE(session.Screen().CursorVisible());
}
