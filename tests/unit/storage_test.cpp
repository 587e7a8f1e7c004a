#include <gtest/gtest.h>

#include "pulldown/console/storage.h"
#include "pulldown_testing/headless_session.h"

namespace {

TEST(Storage, AFailedRequestEndsTheProgramWithExitCode203) {
  pulldown::testing::HeadlessSession session;
  pulldown::console::SetStorageFailure(1);
  const auto outcome = session.Run([] {
    void* first = pulldown::console::Obtain(100);
    pulldown::console::Release(first, 100);
    pulldown::console::Obtain(100);
    return 0;
  });
  pulldown::console::SetStorageFailure(-1);
  EXPECT_EQ(outcome.kind, pulldown::testing::RunOutcome::Kind::Ended);
  EXPECT_EQ(outcome.exitCode, 203);
  EXPECT_NE(outcome.message.find("203"), std::string::npos);
  EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << "one line";
}

}  // namespace
