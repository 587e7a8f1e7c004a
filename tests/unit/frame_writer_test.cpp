#include "frame_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pulldown/console/cp437.h"
#include "pulldown/console/screen.h"
#include "pulldown_testing/screen_text.h"

namespace console = pulldown::console;

namespace {

using console::FrameWriter;
using console::GlyphEncoding;
using console::Screen;
using console::TerminalProfile;

void Put(Screen& screen, int column, int row, std::uint8_t glyph, std::uint8_t attribute = 0x07) {
  screen.Cells()[Screen::Offset(column, row)] = glyph;
  screen.Cells()[Screen::Offset(column, row) + 1] = attribute;
}

Screen HiddenCursorScreen() {
  Screen screen;
  screen.SetCursorShape(0x20, 0);
  return screen;
}

// The bytes left once every CSI sequence is taken out.
std::string WithoutCsi(const std::string& bytes) {
  std::string rest;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      continue;
    }
    rest += bytes[i];
  }
  return rest;
}

// A writer that has painted the blank screen once, so later frames carry only changes.
struct Painted {
  explicit Painted(TerminalProfile profile = {}) : writer(std::move(profile)) {
    writer.Frame(screen);
  }
  Screen screen = HiddenCursorScreen();
  FrameWriter writer;
};

TEST(FrameWriterTest, PaintsOnceThenWritesNothingWithoutChange) {
  Painted painted;
  EXPECT_EQ(painted.writer.Frame(painted.screen), "");
}

struct ChangeCase {
  const char* name;
  std::vector<std::tuple<int, int, char, std::uint8_t>> cells;
  std::string bytes;
};

class FrameWriterChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameWriterChangeTest, WritesTheShortestBytes) {
  Painted painted;
  for (const auto& [column, row, glyph, attribute] : GetParam().cells)
    Put(painted.screen, column, row, static_cast<std::uint8_t>(glyph), attribute);
  EXPECT_EQ(painted.writer.Frame(painted.screen), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameWriterChangeTest,
    ::testing::Values(
        ChangeCase{"OneCell", {{10, 5, 'X', 0x07}}, "\x1b[5;10HX"},
        ChangeCase{"FirstColumn", {{1, 5, 'X', 0x07}}, "\x1b[5HX"},
        ChangeCase{"ShortGapIsRewritten", {{10, 5, 'X', 0x07}, {13, 5, 'Y', 0x07}}, "\x1b[5;10HX  Y"},
        ChangeCase{"LongGapIsSkipped", {{10, 5, 'X', 0x07}, {30, 5, 'Y', 0x07}}, "\x1b[5;10HX\x1b[19CY"},
        ChangeCase{"NextRowSameColumn", {{10, 5, 'X', 0x07}, {10, 6, 'Y', 0x07}}, "\x1b[5;10HX\x1b[B\bY"},
        ChangeCase{"FarBackOnTheNextRow", {{60, 5, 'X', 0x07}, {2, 6, 'Y', 0x07}}, "\x1b[5;60HX\x1b[6;2HY"},
        ChangeCase{"ColourChangeNamesBothColours", {{10, 5, 'X', 0x1F}}, "\x1b[5;10H\x1b[97;44mX"},
        ChangeCase{"GapInAnotherColourIsNotRewritten", {{10, 5, 'X', 0x1F}, {12, 5, 'Y', 0x1F}}, "\x1b[5;10H\x1b[97;44mX\x1b[CY"},
        ChangeCase{"OnlyTheColourChanges", {{10, 5, ' ', 0x40}}, "\x1b[5;10H\x1b[30;41m "},
        ChangeCase{"BlinkIsTheTerminalsBlink", {{10, 5, 'B', 0x8E}}, "\x1b[5;10H\x1b[5;93;40mB"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(FrameWriterTest, AttributesOffResetTheRenditionInTheSameSequence) {
  Painted painted;
  Put(painted.screen, 10, 5, 'B', 0x8E);
  painted.writer.Frame(painted.screen);
  Put(painted.screen, 10, 5, 'B', 0x0E);
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\b\x1b[0;93;40mB");
}

struct ColourCase {
  TerminalProfile::Colours colours;
  std::uint8_t attribute;
  const char* sequence;
};

class FrameWriterColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(FrameWriterColourTest, MapsThePcColoursToTheTerminal) {
  TerminalProfile profile;
  profile.colours = GetParam().colours;
  Painted painted(profile);
  Put(painted.screen, 1, 2, 'A', GetParam().attribute);
  EXPECT_EQ(painted.writer.Frame(painted.screen),
            std::string("\x1b[2H") + GetParam().sequence + "A");
}

INSTANTIATE_TEST_SUITE_P(
    Colours, FrameWriterColourTest,
    ::testing::Values(
        // PC blue, green, cyan, red, magenta, brown are terminal 4, 2, 6, 1, 5, 3.
        ColourCase{TerminalProfile::Colours::Sixteen, 0x14, "\x1b[31;44m"},
        ColourCase{TerminalProfile::Colours::Sixteen, 0x63, "\x1b[36;43m"},
        ColourCase{TerminalProfile::Colours::Sixteen, 0x09, "\x1b[94;40m"},
        ColourCase{TerminalProfile::Colours::Eight, 0x4E, "\x1b[1;33;41m"},
        ColourCase{TerminalProfile::Colours::Eight, 0x06, "\x1b[33;40m"},
        ColourCase{TerminalProfile::Colours::None, 0x70, "\x1b[7m"},
        ColourCase{TerminalProfile::Colours::None, 0x0F, "\x1b[1m"},
        ColourCase{TerminalProfile::Colours::None, 0x87, "\x1b[5m"}));

TEST(FrameWriterTest, TheBottomRightCellIsWrittenLastAndTheCursorPlacedAfterIt) {
  Painted painted;
  Put(painted.screen, 80, 25, 217, 0x1E);
  Put(painted.screen, 79, 25, 196, 0x1E);
  painted.screen.SetCursorShape(6, 7);
  painted.screen.MoveCursor(5, 3);
  EXPECT_EQ(painted.writer.Frame(painted.screen),
            "\x1b[25;79H\x1b[93;44m\u2500\u2518\x1b[3;5H\x1b[?25h");
}

TEST(FrameWriterTest, TheBottomRightCellGoesWithoutWrapWhereItWouldScroll) {
  TerminalProfile profile;
  profile.bottomRightSafe = false;
  profile.autoWrapOff = "\x1b[?7l";
  profile.autoWrapOn = "\x1b[?7h";
  Painted guarded(profile);
  Put(guarded.screen, 80, 25, 'Z');
  EXPECT_EQ(guarded.writer.Frame(guarded.screen), "\x1b[25;80H\x1b[?7lZ\x1b[?7h");

  profile.autoWrapOff = profile.autoWrapOn = "";
  Painted unguarded(profile);
  Put(unguarded.screen, 80, 25, 'Z');
  Put(unguarded.screen, 78, 25, 'Y');
  EXPECT_EQ(unguarded.writer.Frame(unguarded.screen), "\b\bY");
}

TEST(FrameWriterTest, EveryGlyphIsItsUnicodeCharacterAndNoByteIsAControl) {
  Painted painted;
  for (int code = 0; code < 256; ++code)
    Put(painted.screen, code % 64 + 1, code / 64 + 2, static_cast<std::uint8_t>(code));
  std::string text;
  for (char c : WithoutCsi(painted.writer.Frame(painted.screen)))
    if (c != '\b' && c != '\r') text += c;  // cursor motions
  std::string expected;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = code == 0 ? U' ' : console::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    expected += pulldown::testing::Utf8(ch);
  }
  EXPECT_EQ(text, expected);
  for (char c : text) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << int(c);
}

TEST(FrameWriterTest, WithoutUtf8FramesUseTheLineDrawingSetAndTheRestAsciiStandIns) {
  TerminalProfile profile;
  profile.glyphs = GlyphEncoding::LineDrawing("``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  profile.lineDrawingOn = "\x0e";
  profile.lineDrawingOff = "\x0f";
  Painted painted(profile);
  const std::uint8_t row[] = {218, 196, 191, 'a', 130, 179, 1};
  for (int i = 0; i < 7; ++i) Put(painted.screen, i + 1, 2, row[i]);
  EXPECT_EQ(painted.writer.Frame(painted.screen),
            "\x1b[2H\x0elqk\x0f"
            "ae\x0ex\x0fo");

  for (int code = 0; code < 256; ++code) {
    const auto& glyph = profile.glyphs[static_cast<std::uint8_t>(code)];
    ASSERT_EQ(glyph.bytes.size(), 1U) << code;
    EXPECT_TRUE(glyph.bytes[0] >= ' ' && glyph.bytes[0] < 127) << code;
  }
  // A terminal without line drawing gets ASCII frames.
  const GlyphEncoding ascii = GlyphEncoding::LineDrawing("");
  EXPECT_EQ(ascii[218].bytes + ascii[196].bytes + ascii[179].bytes, "+-|");
  EXPECT_FALSE(ascii[218].lineDrawing);
}

TEST(FrameWriterTest, TheCursorIsShownAsAnUnderlineAtTheConsoleCursorOrHidden) {
  TerminalProfile profile;
  profile.underlineCursor = "\x1b[3 q";
  Painted painted(profile);
  painted.screen.SetCursorShape(6, 7);
  painted.screen.MoveCursor(12, 4);
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[4;12H\x1b[?25h\x1b[3 q");
  painted.screen.MoveCursor(13, 4);
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[C");
  painted.screen.SetCursorShape(0x20, 0);
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[?25l");
  EXPECT_EQ(painted.writer.Frame(painted.screen), "");
}

TEST(FrameWriterTest, A24RowTerminalShowsRowsOneTo24) {
  Screen screen = HiddenCursorScreen();
  FrameWriter writer({}, 80, 24);
  const std::string first = writer.Frame(screen);
  EXPECT_EQ(first.find("\x1b[25"), std::string::npos);
  Put(screen, 10, 25, 'X');
  EXPECT_EQ(writer.Frame(screen), "");
  Put(screen, 10, 24, 'X');
  EXPECT_EQ(writer.Frame(screen), "\x1b[24;10HX");
}

TEST(FrameWriterTest, ASmallerTerminalShowsANoticeUntilResized) {
  Screen screen = HiddenCursorScreen();
  Put(screen, 1, 1, 'X');
  FrameWriter writer({}, 60, 20);
  const std::string notice = writer.Frame(screen);
  EXPECT_NE(notice.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(notice.find("80 x 25"), std::string::npos);
  EXPECT_EQ(notice.find('X'), std::string::npos);
  EXPECT_EQ(writer.Frame(screen), "");
  writer.Resize(100, 30);
  const std::string repaint = writer.Frame(screen);
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(repaint.find('X'), std::string::npos);
}

}  // namespace
