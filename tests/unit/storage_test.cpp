/*
 * Checks that a request for storage that cannot be met ends the program with exit code 203 and a
 * one-line message that names the code.
 */
#include "pulldown/console/storage.h"

#include <gtest/gtest.h>

#include "pulldown_testing/headless_session.h"

namespace console = pulldown::console;

namespace {

TEST(Storage, AFailedRequestEndsTheProgramWithExitCode203) {
  pulldown::testing::HeadlessSession session;
  // One request succeeds and the next fails; releasing the first block does not win another.
  console::SetStorageFailure(1);
  const auto outcome = session.Run([] {
    void* first = console::Obtain(100);
    console::Release(first, 100);
    console::Obtain(100);
    return 0;
  });
  console::SetStorageFailure(-1);
  EXPECT_EQ(outcome.kind, pulldown::testing::RunOutcome::Kind::Ended);
  EXPECT_EQ(outcome.exitCode, 203);
  EXPECT_NE(outcome.message.find("203"), std::string::npos);
  EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << "one line";
}

}  // namespace
