#include "pulldown_testing/program_session.h"

#include <gtest/gtest.h>

#include "pulldown/console/console.h"
#include "pulldown_testing/gtest.h"

namespace pulldown::testing {
namespace {

// A program that obtains its records and keeps them, as the library's programs do, then waits.
int KeepRecordsAndWait() {
  SubMenus[1] = Obtain<SubMenu>();
  PopupLists[2] = Obtain<PopupList>();
  console::WriteText("running");
  return console::ReadKeyCode();
}

// Under LeakSanitizer a record left behind by a stopped run fails this test.
TEST(ProgramSession, RestartReleasesTheStoppedRunAndStartsAfresh) {
  ProgramSession session;
  session.Script().SetTextMode(7);
  const RunOutcome stopped = session.Run(KeepRecordsAndWait);
  EXPECT_EQ(stopped.kind, RunOutcome::Kind::WaitingForInput) << stopped;
  EXPECT_EQ(TextAt(session.Screen(), 1, 1, 7), "running");

  session.Restart();
  EXPECT_EQ(SubMenus[1], nullptr);
  EXPECT_EQ(PopupLists[2], nullptr);
  EXPECT_NE(SaveStack, nullptr);
  EXPECT_EQ(TextAt(session.Screen(), 1, 1, 7), "       ");
  EXPECT_EQ(console::TextMode(), 7);

  session.Script().Key('x');
  const RunOutcome finished = session.Run(KeepRecordsAndWait);
  EXPECT_EQ(finished.kind, RunOutcome::Kind::Returned) << finished;
  EXPECT_EQ(finished.exitCode, 'x');
}

TEST(ProgramSession, MatchesGoldenExplainsAMismatch) {
  ProgramSession session;
  const ::testing::AssertionResult result =
      MatchesGolden(session.Screen(), "/nonexistent/screen.screen");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("PULLDOWN_UPDATE_GOLDEN=1"), std::string::npos);
}

}  // namespace
}  // namespace pulldown::testing
