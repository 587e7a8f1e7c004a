#include "repeat_probe.h"

#include <gtest/gtest.h>

namespace pulldown::console {
namespace {

using repeat_probe::Answer;

// Where the cursor went after the probe's glyph, its two repeats and the blank after them,
// written from four columns before the second row's end.
TEST(RepeatProbe, TheCursorsPlaceTellsWhetherAndHowTheTerminalRepeats) {
  struct Case {
    const char* terminal;
    int columns, row, column;
    Answer answer;
  } cases[] = {
      {"repeats, waiting on the last column", 80, 2, 80, Answer::Repeats},
      {"repeats on a wider terminal", 132, 2, 132, Answer::Repeats},
      {"libvterm 0.1: the last glyph went to the next row", 80, 3, 2,
       Answer::RepeatsWrappingOneEarly},
      {"ignores the repeats", 80, 2, 79, Answer::NoRepeat},
      {"answers nothing", 80, 0, 0, Answer::NoRepeat},
      {"too narrow to ask", 4, 2, 4, Answer::NoRepeat},
  };
  for (const Case& c : cases) {
    DecodedInput::QueryAnswers answers;
    answers.cursorRow = c.row;
    answers.cursorColumn = c.column;
    EXPECT_EQ(repeat_probe::Repeated(answers, c.columns), c.answer) << c.terminal;
  }
}

TEST(RepeatProbe, TheQueryStartsFourColumnsFromTheSecondRowsEnd) {
  TerminalProfile profile;
  EXPECT_EQ(repeat_probe::Query(profile, 80), "\x1b[2;77H\u2500\x1b[2b \x1b[6n");
}

}  // namespace
}  // namespace pulldown::console
