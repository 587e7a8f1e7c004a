#include <gtest/gtest.h>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/directory_search.h"
#include "pulldown/console/keys.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/console/storage.h"
#include "pulldown_testing/headless_session.h"

namespace {

using namespace pulldown::console;
using namespace pulldown::console::colours;

// A program's run leaves every part of the console changed; the next UseBackend must not let any
// of it reach the next run.
TEST(ConsoleReset, AttachingABackendStartsEveryPartAfresh) {
  pulldown::testing::HeadlessSession session;
  session.Script().SetMouseInstalled(true);
  MouseDriverRegisters show;
  show.ax = 1;
  CallMouseDriver(show);
  ASSERT_EQ(MousePointerLevel(), 0);
  SearchState search;
  FirstMatch("*", kDirectoryAttribute, search, 100);
  ASSERT_EQ(SearchError(), 0);
  session.Script().Extended(keys::kUp);
  ASSERT_EQ(ReadKeyCode(), 0);  // the scan code is left waiting
  SetForeground(kYellow);
  WriteText("left over");
  SetStorageFailure(0);

  session.Reattach();

  EXPECT_EQ(MousePointerLevel(), -1);
  EXPECT_NE(SearchError(), 0);
  session.Script().Key('x');
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_EQ(TheScreen().Cells()[0], ' ');
  EXPECT_EQ(TheScreen().CurrentAttribute(), 7);
  const auto outcome = session.Run([] {
    Release(Obtain(16), 16);
    return 0;
  });
  EXPECT_EQ(outcome.kind, pulldown::testing::RunOutcome::Kind::Returned) << outcome.message;
}

}  // namespace
