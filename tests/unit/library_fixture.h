/*
 * Base fixture for tests of the library: it runs the library on a headless console and offers
 * short ways to read single cells or rows and to compare the whole screen with a stored golden
 * file.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pulldown/console/colours.h"
#include "pulldown/operations.h"
#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {

using namespace console::colours;

// A headless console with the library initialised, as at a program's first statement.
class LibraryTest : public ::testing::Test {
 protected:
  // The session is a member, so it is already constructed when this body runs and the library
  // starts up with the headless console in existence.
  LibraryTest() { InitialiseLibrary(); }

  console::HeadlessBackend& Script() { return session_.Script(); }
  console::Screen& Screen() { return session_.Screen(); }

  std::uint8_t GlyphAt(int column, int row) { return Screen().Glyph(column, row); }
  std::uint8_t AttributeAt(int column, int row) { return Screen().Attribute(column, row); }
  std::string Row(int row, int first = 1, int last = 80) {
    return RowBytes(Screen(), row, first, last);
  }
  static std::string GoldenPath(const std::string& name) {
    return std::string(PULLDOWN_GOLDEN_DIR) + "/" + name + ".screen";
  }
  void ExpectGolden(const std::string& name) {
    const std::string difference = CheckGolden(Screen(), GoldenPath(name));
    EXPECT_TRUE(difference.empty()) << difference;
  }

 private:
  HeadlessSession session_;
};

// Packs a text attribute: background in the high four bits, foreground in the low four. Attr(14,
// 1) is 16 + 14 = 30.
inline constexpr std::uint8_t Attr(int fore, int back) {
  return static_cast<std::uint8_t>((back << 4) | fore);
}

}  // namespace pulldown::testing
