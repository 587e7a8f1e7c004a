#include "pulldown_testing/screen_text.h"

#include <gtest/gtest.h>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown_testing/headless_session.h"

namespace console = pulldown::console;

namespace {

using namespace pulldown::testing;
using namespace pulldown::console::colours;

TEST(GoldenFormat, RoundTripsEveryGlyphAndAttribute) {
  HeadlessSession session;
  for (int code = 1; code < 256; ++code) {
    console::SetForeground(static_cast<std::uint8_t>(code & 0x0F));
    console::SetBackground(static_cast<std::uint8_t>(code >> 4));
    console::WriteGlyphs(std::string(1, static_cast<char>(code)));
  }
  const std::string golden = ToGolden(session.Screen());
  std::uint8_t cells[console::kCellBytes];
  ASSERT_TRUE(FromGolden(golden, cells));
  for (int i = 0; i < 255 * 2; ++i) EXPECT_EQ(cells[i], session.Screen().Cells()[i]) << i;
  EXPECT_EQ(RowText(session.Screen(), 1).substr(0, 9), "☺☻♥");
}

TEST(GoldenFormat, ADifferenceNamesTheRowAndCells) {
  HeadlessSession session;
  const std::string before = ToGolden(session.Screen());
  console::MoveCursor(7, 3);
  console::SetForeground(kYellow);
  console::WriteText("X");
  const std::string difference = DescribeDifference(before, ToGolden(session.Screen()));
  EXPECT_NE(difference.find("row 3"), std::string::npos) << difference;
  EXPECT_NE(difference.find("(7,3) expected ' ' 07, got 'X' 0E"), std::string::npos) << difference;
  EXPECT_EQ(DescribeDifference(before, before), "");
}

}  // namespace
