/*
 * Turns golden comparisons and run outcomes into text GoogleTest can print when an expectation
 * fails.
 */
#pragma once

// GoogleTest helpers for screens: EXPECT_TRUE(MatchesGolden(session.Screen(), path)) fails
// with an account of the cells that differ.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {

inline ::testing::AssertionResult MatchesGolden(const console::Screen& screen,
                                                const std::string& path) {
  // Empty text means a match. It also comes back after a successful write in update mode, so the
  // assertion then passes without comparing anything.
  const std::string difference = CheckGolden(screen, path);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

inline std::ostream& operator<<(std::ostream& out, RunOutcome::Kind kind) {
  switch (kind) {
    case RunOutcome::Kind::Returned:
      return out << "Returned";
    case RunOutcome::Kind::WaitingForInput:
      return out << "WaitingForInput";
    case RunOutcome::Kind::Ended:
      return out << "Ended";
  }
  // Reached for a value outside the enumerators, such as one made by a cast; without a default
  // label compilers can still warn when an enumerator is added.
  return out << "Kind(" << static_cast<int>(kind) << ")";
}

inline std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
  out << outcome.kind << " with exit code " << outcome.exitCode;
  if (!outcome.message.empty()) out << " (" << outcome.message << ")";
  return out;
}

}  // namespace pulldown::testing
