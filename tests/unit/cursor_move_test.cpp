#include "cursor_move.h"

#include <gtest/gtest.h>

#include <string>

namespace console = pulldown::console;

namespace {

// The writer weighs moves by their lengths alone: a length that differs from the bytes sent
// would make it choose wrongly, so every kind of move is checked against its bytes, from known
// and unknown places, with counts of one and two digits.
TEST(CursorMoveTest, TheLengthWeighedIsTheLengthSent) {
  const int rows[] = {0, 1, 2, 3, 5, 11, 12, 24, 25};
  const int columns[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 40, 79, 80};
  for (const bool lineFeedDown : {false, true}) {
    for (const int fromRow : rows) {
      for (const int fromColumn : columns) {
        for (const int row : rows) {
          for (const int column : columns) {
            if (row == 0 || column == 0) continue;
            const console::CursorMove move =
                console::ShortestMove(fromColumn, fromRow, column, row, lineFeedDown);
            std::string bytes;
            console::AppendMove(bytes, move);
            ASSERT_EQ(static_cast<int>(bytes.size()), move.bytes)
                << fromColumn << "," << fromRow << " to " << column << "," << row << " "
                << lineFeedDown;
          }
        }
      }
    }
  }
}

TEST(CursorMoveTest, ACellLeftUnknownIsReachedByAnAddressOrFromACarriageReturn) {
  std::string bytes;
  console::AppendMove(bytes, console::ShortestMove(0, 0, 12, 3, false));
  EXPECT_EQ(bytes, "\x1b[3;12H");
  bytes.clear();
  console::AppendMove(bytes, console::ShortestMove(0, 3, 1, 4, true));
  EXPECT_EQ(bytes, "\r\n");
}

}  // namespace
