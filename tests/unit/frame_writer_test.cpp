/*
 * Compares, byte for byte, what a FrameWriter sends to turn the picture a terminal already shows
 * into the one a Screen holds. A test edits cells with Put or Fill, calls Frame and checks the
 * returned escape sequences against literals. The writer remembers cells, colours and cursor
 * between calls, so the order of Frame calls is part of what each test says, and Painted spends
 * the first, full frame in advance. The parameterised suites vary the edits, the terminal's
 * abilities and its colour encoding; the later tests cover cursor placement, the notice on small
 * terminals and repainting after Invalidate.
 */
#include "pulldown/console/frame_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pulldown/console/cp437.h"
#include "pulldown/console/screen.h"
#include "pulldown/console/size_notice.h"
#include "pulldown_testing/screen_text.h"

namespace console = pulldown::console;

namespace {

using console::FrameWriter;
using console::GlyphEncoding;
using console::Screen;
using console::TerminalProfile;

// A cell is two bytes, the code page 437 glyph and then its attribute. Columns and rows count from
// 1, as in the cursor sequences: column 10, row 5 is the cell that "\x1b[5;10H" reaches. In the
// attribute the low four bits are the text colour, the next three the background and the top bit
// blink, so 0x1F is bright white on blue and 0x8E is blinking yellow on black.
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
      // The introducer is stepped over first because '[' (0x5B) itself lies in the range of final
      // bytes and would end the scan at once.
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      // Here i stands on the final byte, which the loop's own increment drops. A sequence cut off
      // by the end of the text takes the rest of the text with it.
      continue;
    }
    // An Esc that is not followed by '[' is kept, so an unexpected escape of another kind shows up
    // in the comparison.
    rest += bytes[i];
  }
  return rest;
}

// The final bytes of the CSI sequences, in order.
std::string CsiFinals(const std::string& bytes) {
  std::string finals;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    // The scan stops on the final byte and leaves the step past it to the outer loop.
    // "\x1b[5;10HX\x1b[H" gives "HH": parameters and plain text add nothing.
    for (i += 2; i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E);) ++i;
    // A sequence without a final byte adds nothing to the result.
    if (i < bytes.size()) finals += bytes[i];
  }
  return finals;
}

// A writer that has painted the blank screen once, so later frames carry only changes.
struct Painted {
  // The first frame's bytes are thrown away; what matters is that the writer now knows the blank
  // screen as shown. Both members are built before this body runs, so the cursor is already hidden
  // when that frame is made.
  explicit Painted(TerminalProfile profile = {}) : writer(std::move(profile)) {
    writer.Frame(screen);
  }
  // The screen stays beside the writer so that a test edits the very object it painted and calls
  // Frame on it again.
  Screen screen = HiddenCursorScreen();
  FrameWriter writer;
};

// The constructor has made the first frame, so this second call compares a screen with itself. A
// caller may therefore call Frame as often as it likes without sending needless bytes.
TEST(FrameWriterTest, PaintsOnceThenWritesNothingWithoutChange) {
  Painted painted;
  EXPECT_EQ(painted.writer.Frame(painted.screen), "");
}

// One edit of the blank screen and the exact bytes it must cost. The name becomes part of the
// test's name, where GoogleTest accepts letters, digits and underscores and wants each one unique
// within the suite.
struct ChangeCase {
  const char* name;
  // Each tuple holds column, row, glyph and attribute, in the order Put takes them.
  std::vector<std::tuple<int, int, char, std::uint8_t>> cells;
  std::string bytes;
};

class FrameWriterChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// The expected strings show which way round is cheaper. After an 'X' in column 10 the cursor is in
// column 11: two blanks up to column 13 cost two bytes where "\x1b[2C" costs four, while the 19
// columns up to column 30 are jumped with a five-byte "\x1b[19C". One row down and one column back
// is "\x1b[B\b", four bytes against seven for "\x1b[6;10H".
TEST_P(FrameWriterChangeTest, WritesTheShortestBytes) {
  Painted painted;
  // All the edits are made before the one Frame call, so the writer sees them together and can
  // choose how to get from one to the next.
  for (const auto& [column, row, glyph, attribute] : GetParam().cells)
    Put(painted.screen, column, row, static_cast<std::uint8_t>(glyph), attribute);
  // The closing "\x1b[H" in the cases is the hidden cursor going back to the console cursor, which
  // still stands at the top left. A frame with no visible change leaves that move out too.
  EXPECT_EQ(painted.writer.Frame(painted.screen), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameWriterChangeTest,
    ::testing::Values(
        ChangeCase{"OneCell", {{10, 5, 'X', 0x07}}, "\x1b[5;10HX\x1b[H"},
        ChangeCase{"FirstColumn", {{1, 5, 'X', 0x07}}, "\x1b[5HX\x1b[H"},
        ChangeCase{"ShortGapIsRewritten", {{10, 5, 'X', 0x07}, {13, 5, 'Y', 0x07}}, "\x1b[5;10HX  Y\x1b[H"},
        ChangeCase{"LongGapIsSkipped", {{10, 5, 'X', 0x07}, {30, 5, 'Y', 0x07}}, "\x1b[5;10HX\x1b[19CY\x1b[H"},
        ChangeCase{"NextRowSameColumn", {{10, 5, 'X', 0x07}, {10, 6, 'Y', 0x07}}, "\x1b[5;10HX\x1b[B\bY\x1b[H"},
        ChangeCase{"FarBackOnTheNextRow", {{60, 5, 'X', 0x07}, {2, 6, 'Y', 0x07}}, "\x1b[5;60HX\x1b[6;2HY\x1b[H"},
        ChangeCase{"ColourChangeNamesBothColours", {{10, 5, 'X', 0x1F}}, "\x1b[5;10H\x1b[97;44mX\x1b[H"},
        ChangeCase{"GapInAnotherColourIsNotRewritten", {{10, 5, 'X', 0x1F}, {12, 5, 'Y', 0x1F}}, "\x1b[5;10H\x1b[97;44mX\x1b[CY\x1b[H"},
        ChangeCase{"OnlyTheBackgroundChanges", {{10, 5, ' ', 0x40}}, "\x1b[5;10H\x1b[41m \x1b[H"},
        ChangeCase{"ABlankShowsNoTextColour", {{10, 5, ' ', 0x0E}}, ""},
        ChangeCase{"BlinkIsTheTerminalsBlink", {{10, 5, 'B', 0x8E}}, "\x1b[5;10H\x1b[5;93mB\x1b[H"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// What an xterm-256color entry offers: bce, el, ed, ech, rep, and a line feed as cud1.
TerminalProfile Xterm() {
  // Background colour erase and the sixteen colours are left at the profile's defaults, and the
  // cases built on this profile count on both. WithoutBce is the helper that changes them.
  TerminalProfile profile;
  profile.eraseLine = "\x1b[K";
  profile.eraseBelow = "\x1b[J";
  // Lets blanks in the middle of a line go as one "\x1b[nX". The cursor does not move with it,
  // which is why a repeat can be the better choice when another change follows directly.
  profile.eraseCharacters = true;
  // Lets "\x1b[nb" repeat the glyph just written: 'x' and "\x1b[19b" make twenty cells.
  profile.repeat = true;
  // A line feed then moves down one row in the same column, one byte in place of the three of
  // "\x1b[B".
  profile.lineFeedDown = true;
  return profile;
}

// The two settings go together because the colours decide whether the missing ability matters.
// With sixteen colours a blue blank has to be written out; with none, an erased cell already looks
// as it should.
TerminalProfile WithoutBce(TerminalProfile profile, TerminalProfile::Colours colours) {
  profile.backgroundColourErase = false;
  profile.colours = colours;
  return profile;
}

// For a terminal on which a repeat ending beside the last column would already wait to wrap. In
// the case that uses it, 'x' and "\x1b[17b" fill columns 61 to 78, and columns 79 and 80 are then
// written singly.
TerminalProfile WrapsOneEarly(TerminalProfile profile) {
  profile.repeatWrapsOneEarly = true;
  return profile;
}

// A glyph in the last cell would scroll this terminal, so automatic wrapping has to be off while
// that one cell is written and on again afterwards. The two strings must be set as a pair.
TerminalProfile BottomRightUnsafe(TerminalProfile profile) {
  profile.bottomRightSafe = false;
  profile.autoWrapOff = "\x1b[?7l";
  profile.autoWrapOn = "\x1b[?7h";
  return profile;
}

// A stretch of equal cells in one row, starting at column and going right. The glyph is a code
// page 437 code, so 196 comes out as U+2500.
struct Run {
  int column, row, count;
  std::uint8_t glyph, attribute;
};

// Runs are laid down in order and a later one covers an earlier one. Nothing is cut at the row's
// end, so a run has to fit: 71 cells from column 10 end exactly at column 80.
void Fill(Screen& screen, const std::vector<Run>& runs) {
  for (const Run& run : runs)
    for (int i = 0; i < run.count; ++i)
      Put(screen, run.column + i, run.row, run.glyph, run.attribute);
}

// Two edits made one after the other and the bytes expected for the second. An empty first edit
// leaves the blank screen as the starting point.
struct CapabilityCase {
  const char* name;
  TerminalProfile profile;
  // The second list is drawn over the first, so cells it leaves out keep their content. In
  // ErasedByCountInsideALine the 'z' in column 40 survives, which rules out erasing to the line's
  // end and calls for the counted erase of 21 cells.
  std::vector<Run> before, after;  // the screen shown, then the one to show
  std::string bytes;
};

class FrameWriterCapabilityTest : public ::testing::TestWithParam<CapabilityCase> {};

// Cell counts and byte counts both matter in the literals. " \x1b[70b" is 1 + 70 = 71 cells. Four
// 'x' are written out because "x\x1b[3b" would take five bytes. Two U+2500 take six bytes against
// seven with a repeat, but three take nine, so there the repeat wins.
TEST_P(FrameWriterCapabilityTest, UsesWhatTheTerminalOffersWhereItIsShorter) {
  Painted painted(GetParam().profile);
  Fill(painted.screen, GetParam().before);
  // This frame makes the first edit the known picture. Without it the writer would still compare
  // with the blank screen, and blanks drawn over the 'x' cells would not count as a change.
  painted.writer.Frame(painted.screen);
  Fill(painted.screen, GetParam().after);
  EXPECT_EQ(painted.writer.Frame(painted.screen), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Capabilities, FrameWriterCapabilityTest,
    ::testing::Values(
        CapabilityCase{"ErasedToTheLinesEndWithBce", Xterm(),
                       {{10, 5, 71, 'x', 0x07}}, {{10, 5, 71, ' ', 0x1F}},
                       "\x1b[5;10H\x1b[44m\x1b[K\x1b[H"},
        // Without bce the erased cells would take the terminal's own background, not blue.
        CapabilityCase{"WithoutBceANonDefaultBackgroundIsWritten",
                       WithoutBce(Xterm(), TerminalProfile::Colours::Sixteen),
                       {{10, 5, 71, 'x', 0x07}}, {{10, 5, 71, ' ', 0x1F}},
                       "\x1b[5;10H\x1b[44m \x1b[70b\x1b[H"},
        CapabilityCase{"WithoutBceTheDefaultBackgroundIsErased",
                       WithoutBce(Xterm(), TerminalProfile::Colours::None),
                       {{10, 5, 71, 'x', 0x07}}, {{10, 5, 71, ' ', 0x07}},
                       "\x1b[5;10H\x1b[K\x1b[H"},
        CapabilityCase{"ErasedByCountInsideALine", Xterm(),
                       {{10, 5, 21, 'x', 0x07}, {40, 5, 1, 'z', 0x07}}, {{10, 5, 21, ' ', 0x07}},
                       "\x1b[5;10H\x1b[21X\x1b[H"},
        // Erasing would leave the cursor 21 cells back: the repeat goes on to the next change.
        CapabilityCase{"RepeatedWhereTheNextChangeFollows", Xterm(),
                       {{10, 5, 21, 'x', 0x07}}, {{10, 5, 21, ' ', 0x07}, {31, 5, 1, 'y', 0x07}},
                       "\x1b[5;10H \x1b[20by\x1b[H"},
        CapabilityCase{"ErasedToTheScreensEnd", Xterm(),
                       {{1, 20, 80, 'x', 0x07}, {1, 25, 80, 'x', 0x07}},
                       {{1, 20, 80, ' ', 0x07}, {1, 25, 80, ' ', 0x07}},
                       "\x1b[20H\x1b[J\x1b[H"},
        // Each run repeats its first glyph; the line feeds reach row 3 from the top-left.
        CapabilityCase{"RepeatedAcrossAColourChange", Xterm(), {},
                       {{1, 3, 40, 196, 0x1E}, {41, 3, 40, 196, 0x1F}},
                       "\n\n\x1b[93;44m\u2500\x1b[39b\x1b[97m\u2500\x1b[39b\x1b[H"},
        // Past the last column only the row is certain: a carriage return and a line feed.
        CapabilityCase{"RepeatedToTheScreensEdge", Xterm(), {},
                       {{61, 24, 20, 'x', 0x07}, {1, 25, 1, 'y', 0x07}},
                       "\x1b[24;61Hx\x1b[19b\r\ny\x1b[H"},
        // A repeat never ends next to the last column where the terminal would wait to wrap.
        CapabilityCase{"RepeatedUpToABottomRightCellThatWouldScroll",
                       WrapsOneEarly(BottomRightUnsafe(Xterm())), {},
                       {{61, 25, 20, 'x', 0x07}},
                       "\x1b[25;61Hx\x1b[17bx\x1b[?7lx\x1b[?7h\x1b[H"},
        // Elsewhere a repeat runs up to the column before the last like any other.
        CapabilityCase{"RepeatedUpToTheColumnBeforeTheLast", Xterm(), {},
                       {{61, 24, 19, 'x', 0x07}},
                       "\x1b[24;61Hx\x1b[18b\x1b[H"},
        CapabilityCase{"ShortRunsAreWrittenOut", Xterm(), {},
                       {{10, 5, 4, 'x', 0x07}, {10, 6, 2, 196, 0x07}, {10, 7, 3, 196, 0x07}},
                       "\x1b[5;10Hxxxx\n\x1b[4D\u2500\u2500\n\b\b\u2500\x1b[2b\x1b[H"},
        CapabilityCase{"ALineFeedMovesDownARow", Xterm(), {},
                       {{10, 5, 1, 'X', 0x07}, {10, 6, 1, 'Y', 0x07}},
                       "\x1b[5;10HX\n\bY\x1b[H"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// The clear takes the commonest blank's background and the first glyph's text colour.
TEST(FrameWriterTest, TheFirstFrameClearsInTheCommonestBackground) {
  // Row 1 is black text on light grey and the 24 rows below are blue blanks, so blue is the
  // commonest background and black the first glyph's text colour.
  Screen screen = HiddenCursorScreen();
  Fill(screen, {{1, 1, 80, 'x', 0x70}});
  for (int row = 2; row <= 25; ++row) Fill(screen, {{1, row, 80, ' ', 0x10}});
  FrameWriter writer(Xterm());
  // The clear in 30;44 draws all 24 blue rows by itself. Row 1 then needs just the new background,
  // one 'x' and 79 repeats. The carriage return brings the cursor back from the right edge to
  // column 1 before it is hidden.
  EXPECT_EQ(writer.Frame(screen), "\x1b[0;30;44m\x1b[H\x1b[2J\x1b[47mx\x1b[79b\r\x1b[?25l");
  EXPECT_EQ(writer.Frame(screen), "");
  // A larger terminal is black beyond the screen.
  FrameWriter larger(Xterm(), 82, 27);
  // Columns 81 and 82 lie outside the 80-column screen. From column 1 the move of 80 reaches
  // column 81, and the erase blackens the rest of the row.
  std::string beyond = "\x1b[40m\x1b[80C\x1b[K";
  // Erasing does not move the cursor and a line feed keeps its column, so each further row costs
  // the line feed and the erase.
  for (int row = 2; row <= 25; ++row) beyond += "\n\x1b[K";
  // One more line feed reaches row 26. From its first column the erase covers rows 26 and 27
  // whole.
  beyond += "\n\r\x1b[J";
  EXPECT_EQ(larger.Frame(screen),
            "\x1b[0;30;44m\x1b[H\x1b[2J" + beyond + "\x1b[H\x1b[47mx\x1b[79b\r\x1b[?25l");
}

TEST(FrameWriterTest, ALargeFrameGoesInsideTheSynchronizedUpdateStrings) {
  TerminalProfile profile = Xterm();
  profile.syncBegin = "\x1b[?2026h";
  profile.syncEnd = "\x1b[?2026l";
  Screen screen = HiddenCursorScreen();
  FrameWriter writer(profile);
  // The first frame is bracketed even for a blank screen.
  const std::string first = writer.Frame(screen);
  EXPECT_TRUE(first.starts_with(profile.syncBegin) && first.ends_with(profile.syncEnd)) << first;
  Put(screen, 10, 5, 'X');
  // For one changed cell the two strings would add sixteen bytes to an eleven-byte frame, so it
  // goes without them.
  EXPECT_EQ(writer.Frame(screen), "\x1b[5;10HX\x1b[H");
  // Fills 15 rows, 2 to 16, with letters. Neighbours always differ, so the repeat this profile
  // offers cannot shorten the frame and it stays large.
  for (int code = 0; code < 1200; ++code)
    Put(screen, code % 80 + 1, code / 80 + 2, static_cast<std::uint8_t>('a' + code % 26));
  const std::string large = writer.Frame(screen);
  EXPECT_TRUE(large.starts_with(profile.syncBegin) && large.ends_with(profile.syncEnd));
}

// A caller that keeps one buffer: each frame goes after what the buffer holds, the
// synchronized-update strings around the frame alone, and a screen already shown adds nothing.
TEST(FrameWriterTest, AFrameAppendedToABufferLeavesWhatItHeld) {
  TerminalProfile profile = Xterm();
  profile.syncBegin = "\x1b[?2026h";
  profile.syncEnd = "\x1b[?2026l";
  Screen screen = HiddenCursorScreen();
  // A writer gives its first frame once, so a second writer with the same profile supplies the
  // bytes to compare with.
  FrameWriter writer(profile), alone(profile);
  std::string buffer = "held";
  writer.Frame(screen, buffer);
  // The screen must not change between the two calls: both writers have to paint the same first
  // frame.
  EXPECT_EQ(buffer, "held" + alone.Frame(screen));
  Put(screen, 10, 5, 'X');
  // The test empties the buffer itself, since the writer only adds to it.
  buffer = "held";
  writer.Frame(screen, buffer);
  EXPECT_EQ(buffer, "held\x1b[5;10HX\x1b[H");
  writer.Frame(screen, buffer);
  EXPECT_EQ(buffer, "held\x1b[5;10HX\x1b[H");
}

TEST(FrameWriterTest, AttributesOffResetTheRenditionInTheSameSequence) {
  Painted painted;
  // The blinking 'B' has to be on show first, as the test is about taking blink away again.
  Put(painted.screen, 10, 5, 'B', 0x8E);
  painted.writer.Frame(painted.screen);
  Put(painted.screen, 10, 5, 'B', 0x0E);
  // Code 0 clears the colours along with the blink. Text colour 93 and background 40 are the same
  // as before, yet both must be named again after it.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[5;10H\x1b[0;93;40mB\x1b[H");
}

// Each PC colour as a text colour on black, and each background under light grey, written
// after the blank screen (light grey on black): only the colour that changes is named.
struct PaletteCase {
  // One colour encoding with the sequence expected for each PC colour. The arrays are indexed by
  // the PC's numbers, where 1 is blue and 4 is red, not by the terminal's.
  const char* name;
  TerminalProfile::Colours colours;
  // Entry 7 is light grey, the text colour the blank screen already uses, so no sequence is due
  // there. In the bold encoding colour 15 is the same grey made bright, and a lone "\x1b[1m" does
  // it.
  std::array<const char*, 16> foregrounds;
  // Eight entries, since the attribute's top bit is blink and leaves three bits for the
  // background. Entry 0 is black, which is already set.
  std::array<const char*, 8> backgrounds;
};

class FrameWriterPaletteTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(FrameWriterPaletteTest, WritesEachPcColourInTheTerminalsEncoding) {
  TerminalProfile profile;
  profile.colours = GetParam().colours;
  for (int colour = 0; colour < 16; ++colour) {
    // A new writer for each colour starts from light grey on black again. With one shared writer,
    // the bytes would depend on the colour tested just before.
    Painted painted(profile);
    // Column 1 of row 2 lies directly below the cursor's resting place, so "\x1b[B" is the whole
    // motion and the rest of the string is colour.
    Put(painted.screen, 1, 2, 'A', static_cast<std::uint8_t>(colour));
    EXPECT_EQ(painted.writer.Frame(painted.screen),
              std::string("\x1b[B") + GetParam().foregrounds[colour] + "A\x1b[H")
        << "text colour " << colour;
  }
  for (int colour = 0; colour < 8; ++colour) {
    Painted painted(profile);
    // The background goes into bits 4 to 6 and the text stays light grey: colour 4 gives 0x47.
    Put(painted.screen, 1, 2, 'A', static_cast<std::uint8_t>(colour << 4 | 7));
    EXPECT_EQ(painted.writer.Frame(painted.screen),
              std::string("\x1b[B") + GetParam().backgrounds[colour] + "A\x1b[H")
        << "background " << colour;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Palettes, FrameWriterPaletteTest,
    ::testing::Values(
        PaletteCase{"Indexed256", TerminalProfile::Colours::Indexed256,
                    {"\x1b[38;5;16m", "\x1b[38;5;19m", "\x1b[38;5;34m", "\x1b[38;5;37m",
                     "\x1b[38;5;124m", "\x1b[38;5;127m", "\x1b[38;5;130m", "",
                     "\x1b[38;5;240m", "\x1b[38;5;63m", "\x1b[38;5;83m", "\x1b[38;5;87m",
                     "\x1b[38;5;203m", "\x1b[38;5;207m", "\x1b[38;5;227m", "\x1b[38;5;231m"},
                    {"", "\x1b[48;5;19m", "\x1b[48;5;34m", "\x1b[48;5;37m",
                     "\x1b[48;5;124m", "\x1b[48;5;127m", "\x1b[48;5;130m", "\x1b[48;5;248m"}},
        PaletteCase{"Direct", TerminalProfile::Colours::Direct,
                    {"\x1b[38;2;0;0;0m", "\x1b[38;2;0;0;170m", "\x1b[38;2;0;170;0m", "\x1b[38;2;0;170;170m",
                     "\x1b[38;2;170;0;0m", "\x1b[38;2;170;0;170m", "\x1b[38;2;170;85;0m", "",
                     "\x1b[38;2;85;85;85m", "\x1b[38;2;85;85;255m", "\x1b[38;2;85;255;85m", "\x1b[38;2;85;255;255m",
                     "\x1b[38;2;255;85;85m", "\x1b[38;2;255;85;255m", "\x1b[38;2;255;255;85m", "\x1b[38;2;255;255;255m"},
                    {"", "\x1b[48;2;0;0;170m", "\x1b[48;2;0;170;0m", "\x1b[48;2;0;170;170m",
                     "\x1b[48;2;170;0;0m", "\x1b[48;2;170;0;170m", "\x1b[48;2;170;85;0m", "\x1b[48;2;170;170;170m"}},
        // Also the terminal's own palette asked for on a 256-colour terminal. Red and blue
        // swap places.
        PaletteCase{"Sixteen", TerminalProfile::Colours::Sixteen,
                    {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m", "\x1b[33m", "",
                     "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m", "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m"},
                    {"", "\x1b[44m", "\x1b[42m", "\x1b[46m", "\x1b[41m", "\x1b[45m", "\x1b[43m", "\x1b[47m"}},
        PaletteCase{"EightBrightAsBold", TerminalProfile::Colours::Eight,
                    {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m", "\x1b[33m", "",
                     "\x1b[1;30m", "\x1b[1;34m", "\x1b[1;32m", "\x1b[1;36m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[1;33m", "\x1b[1m"},
                    {"", "\x1b[44m", "\x1b[42m", "\x1b[46m", "\x1b[41m", "\x1b[45m", "\x1b[43m", "\x1b[47m"}},
        PaletteCase{"Monochrome", TerminalProfile::Colours::None,
                    {"", "", "", "", "", "", "", "",
                     "\x1b[1m", "\x1b[1m", "\x1b[1m", "\x1b[1m", "\x1b[1m", "\x1b[1m", "\x1b[1m", "\x1b[1m"},
                    {"", "\x1b[7m", "\x1b[7m", "\x1b[7m", "\x1b[7m", "\x1b[7m", "\x1b[7m", "\x1b[7m"}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(FrameWriterTest, ARenditionOffAndAColourChangeGoInOneSequenceWithBothColours) {
  TerminalProfile profile;
  profile.colours = TerminalProfile::Colours::Indexed256;
  Painted painted(profile);
  // 'A' sets both colours, 231 on 19. 'B' (0x9E) keeps the blue background, so just blink and text
  // colour 227 are named. 'C' (0x4E) drops blink, and the 0 that does so forces 227 to be repeated
  // beside the new background 124.
  Put(painted.screen, 1, 2, 'A', 0x1F);
  Put(painted.screen, 2, 2, 'B', 0x9E);
  Put(painted.screen, 3, 2, 'C', 0x4E);
  EXPECT_EQ(painted.writer.Frame(painted.screen),
            "\x1b[B\x1b[38;5;231;48;5;19mA\x1b[5;38;5;227mB\x1b[0;38;5;227;48;5;124mC\x1b[H");
}

TEST(FrameWriterTest, TheBottomRightCellIsWrittenLastAndTheCursorPlacedAfterIt) {
  Painted painted;
  // The corner is put before its neighbour on purpose: the order of the frame's bytes must come
  // from the position, not from the order of the edits.
  Put(painted.screen, 80, 25, 217, 0x1E);
  Put(painted.screen, 79, 25, 196, 0x1E);
  painted.screen.SetCursorShape(6, 7);
  painted.screen.MoveCursor(5, 3);
  // After a glyph in the last column the cursor's column is uncertain, so the way to column 5, row
  // 3 is an absolute move. The cursor is shown once it is in place.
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
  // Wrapping is off for the 'Z' alone and on again before the cursor moves home.
  EXPECT_EQ(guarded.writer.Frame(guarded.screen), "\x1b[25;80H\x1b[?7lZ\x1b[?7h\x1b[H");

  profile.autoWrapOff = profile.autoWrapOn = "";
  Painted unguarded(profile);
  Put(unguarded.screen, 80, 25, 'Z');
  Put(unguarded.screen, 78, 25, 'Y');
  // The frame holds the 'Y' and no 'Z': a corner cell that cannot be written without scrolling is
  // left out, and the other cells are still drawn.
  EXPECT_EQ(unguarded.writer.Frame(unguarded.screen), "\x1b[25;78HY\x1b[H");
}

TEST(FrameWriterTest, EveryGlyphIsItsUnicodeCharacterAndNoByteIsAControl) {
  Painted painted;
  // The 256 codes fill rows 2 to 5 with 64 each, so code 255 lands in column 64 of row 5.
  for (int code = 0; code < 256; ++code)
    Put(painted.screen, code % 64 + 1, code / 64 + 2, static_cast<std::uint8_t>(code));
  std::string text;
  // Taking out the CSI sequences leaves the glyphs and the single-byte motions. Those two are
  // dropped as well, and what remains is text in reading order.
  for (char c : WithoutCsi(painted.writer.Frame(painted.screen)))
    if (c != '\b' && c != '\r') text += c;  // cursor motions
  std::string expected;
  for (int code = 0; code < 256; ++code) {
    // Code 0 counts as a blank and is expected as a space.
    const char32_t ch = code == 0 ? U' ' : console::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    expected += pulldown::testing::Utf8(ch);
  }
  EXPECT_EQ(text, expected);
  // Through unsigned char the UTF-8 bytes from 0x80 up compare as large values. Where char is
  // signed they would be negative and look like control characters.
  for (char c : text) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << int(c);
}

TEST(FrameWriterTest, WithoutUtf8FramesUseTheLineDrawingSetAndTheRestAsciiStandIns) {
  TerminalProfile profile;
  // The string is read in pairs as in terminfo: the VT100 name of a line glyph, then the character
  // that draws it. Here both are the same.
  profile.glyphs = GlyphEncoding::LineDrawing("``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  profile.lineDrawingOn = "\x0e";
  profile.lineDrawingOff = "\x0f";
  Painted painted(profile);
  // Three frame glyphs, a letter, an accented letter, another frame glyph and code 1, so the row
  // goes in and out of the line-drawing set more than once.
  const std::uint8_t row[] = {218, 196, 191, 'a', 130, 179, 1};
  for (int i = 0; i < 7; ++i) Put(painted.screen, i + 1, 2, row[i]);
  // Neighbouring frame glyphs share one switch into the set and one out of it. The literal is
  // split after \x0f because the 'a' and 'e' that follow are hex digits and would be read into the
  // escape.
  EXPECT_EQ(painted.writer.Frame(painted.screen),
            "\x1b[B\x0elqk\x0f"
            "ae\x0ex\x0fo\x1b[H");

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

TEST(FrameWriterTest, ForScreenReadersFramesAndShadesAreBlanksAndEveryOtherGlyphStays) {
  for (const GlyphEncoding& normal :
       {GlyphEncoding::Utf8(), GlyphEncoding::LineDrawing("aaqqxxllkkmmjj"),
        GlyphEncoding::LineDrawing("")}) {
    const GlyphEncoding reader = normal.ForScreenReaders();
    for (int code = 0; code < 256; ++code) {
      const auto glyph = static_cast<std::uint8_t>(code);
      // Codes 176 to 178 are the shades and 179 to 218 the frame glyphs, one unbroken range. The
      // solid blocks from 219 up are outside it and stay.
      const bool decoration = code >= 176 && code <= 218;
      // The blank is taken from the same encoding, so its line-drawing mark is compared as well as
      // its bytes.
      const console::GlyphBytes& expected = normal[decoration ? ' ' : glyph];
      EXPECT_EQ(reader[glyph].bytes, expected.bytes) << code;
      EXPECT_EQ(reader[glyph].lineDrawing, expected.lineDrawing) << code;
    }
  }
}

TEST(FrameWriterTest, TheCursorIsShownAsAnUnderlineAtTheConsoleCursorOrHidden) {
  TerminalProfile profile;
  profile.underlineCursor = "\x1b[3 q";
  Painted painted(profile);
  painted.screen.SetCursorShape(6, 7);
  painted.screen.MoveCursor(12, 4);
  // Showing the cursor takes three steps here: the move, the show sequence and the underline
  // shape.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[4;12H\x1b[?25h\x1b[3 q");
  painted.screen.MoveCursor(13, 4);
  // Once the cursor is visible, a step to the right costs the motion and nothing more; neither the
  // show sequence nor the shape is sent again.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[C");
  painted.screen.SetCursorShape(0x20, 0);
  // Hiding needs no motion, because without a focus the hidden cursor rests where the visible one
  // stood.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[?25l");
  EXPECT_EQ(painted.writer.Frame(painted.screen), "");
}

TEST(FrameWriterTest, AHiddenCursorRestsOnTheFocusElseAtTheConsoleCursor) {
  Painted painted;
  Put(painted.screen, 10, 5, 'X', 0x70);
  Put(painted.screen, 11, 5, 'Y', 0x70);
  painted.screen.SetFocus(10, 5);
  // 'Y' leaves the cursor in column 12, and two backspaces bring it to the focus in column 10.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[5;10H\x1b[30;47mXY\b\b");
  painted.screen.SetFocus(10, 6);
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[B");
  painted.screen.MoveCursor(40, 20);
  painted.screen.ClearFocus();
  // With the focus cleared, the console cursor's place takes over.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[20;40H");
  // A visible cursor is the console's, focus or not.
  painted.screen.SetFocus(10, 5);
  painted.screen.MoveCursor(3, 20);
  painted.screen.SetCursorShape(6, 7);
  // The focus is set again and ignored: the visible cursor goes from column 40 back 37 columns to
  // column 3 in the same row.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[37D\x1b[?25h");
}

TEST(FrameWriterTest, ACursorThatCannotBeHiddenIsShownOnTheFocus) {
  TerminalProfile profile;
  profile.hideCursor = "";
  Painted painted(profile);
  Put(painted.screen, 30, 9, 0xDA);
  painted.screen.SetFocus(31, 10);
  // Code 0xDA is 218, the corner U+250C. Writing it in column 30 leaves the cursor in column 31,
  // so one step down reaches the focus, and no hide sequence is sent.
  EXPECT_EQ(painted.writer.Frame(painted.screen), "\x1b[9;30H\u250c\x1b[B");
}

TEST(FrameWriterTest, AFocusBelowA24RowTerminalLeavesTheCursorWhereItIs) {
  Screen screen = HiddenCursorScreen();
  FrameWriter writer({}, 80, 24);
  writer.Frame(screen);
  // Row 25 is beyond the 24 rows this writer was given, though the screen still has it.
  screen.SetFocus(5, 25);
  Put(screen, 10, 3, 'X');
  // The frame ends with the glyph. The cursor is not sent to the focus, nor to the console cursor
  // in its place.
  EXPECT_EQ(writer.Frame(screen), "\x1b[3;10HX");
}

TEST(FrameWriterTest, A24RowTerminalShowsRowsOneTo24) {
  Screen screen = HiddenCursorScreen();
  FrameWriter writer({}, 80, 24);
  const std::string first = writer.Frame(screen);
  // No motion may name row 25. The hide sequence does not upset the search, as it has a '?' before
  // its 25.
  EXPECT_EQ(first.find("\x1b[25"), std::string::npos);
  Put(screen, 10, 25, 'X');
  // A change in row 25 sends nothing, not even a cursor motion.
  EXPECT_EQ(writer.Frame(screen), "");
  Put(screen, 10, 24, 'X');
  EXPECT_EQ(writer.Frame(screen), "\x1b[24;10HX\x1b[H");
}

// The notice is drawn by the writer's erase rule: where erasing leaves the terminal's own
// background (no bce, in colour), every cell of the window is written in the notice's colours.
TEST(FrameWriterTest, ASmallerTerminalShowsANoticeUntilResized) {
  // The last field says whether the notice may start with a full clear. Missing background colour
  // erase rules that out in colour, but not on a terminal without colours.
  struct Case {
    const char* name;
    bool backgroundColourErase;
    TerminalProfile::Colours colours;
    bool erased;
  };
  const Case cases[] = {
      {"bce", true, TerminalProfile::Colours::Sixteen, true},
      {"no bce", false, TerminalProfile::Colours::Sixteen, false},
      {"no bce, no colours", false, TerminalProfile::Colours::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalProfile profile;
    profile.backgroundColourErase = c.backgroundColourErase;
    profile.colours = c.colours;
    profile.bottomRightSafe = false;
    profile.autoWrapOff = "\x1b[?7l";
    profile.autoWrapOn = "\x1b[?7h";
    Screen screen = HiddenCursorScreen();
    // The notice's text has no capital X, so this letter tells whether the screen itself has been
    // drawn.
    Put(screen, 1, 1, 'X');
    FrameWriter writer(profile, 60, 20);
    const std::string notice = writer.Frame(screen);
    EXPECT_EQ(notice.find("\x1b[2J") != std::string::npos, c.erased);
    // Every cell once, the bottom-right one too, all in the notice's one pen.
    if (!c.erased) {
      // The notice is plain ASCII, so 60 x 20 cells are 1200 bytes. The count also fails if a line
      // feed, carriage return or backspace is among them.
      EXPECT_EQ(WithoutCsi(notice).size(), 60u * 20u);
    }
    // When the first and the last 'm' are the same one, the colours are not changed halfway
    // through the notice.
    EXPECT_EQ(CsiFinals(notice).find('m'), CsiFinals(notice).rfind('m')) << "one pen";
    // The search runs over the raw bytes, so each line of the notice must go out in one piece,
    // with no sequence inside it.
    for (const std::string& line : console::SizeNotice(60, 20))
      EXPECT_NE(notice.find(line), std::string::npos) << line;
    EXPECT_EQ(notice.find('X'), std::string::npos);
    EXPECT_EQ(writer.Frame(screen), "");
    writer.Resize(100, 30);
    const std::string repaint = writer.Frame(screen);
    // Once the window is large enough the whole screen is painted afresh, with a clear in all
    // three cases.
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(repaint.find('X'), std::string::npos);
  }
}

struct ResumeCase {
  const char* name;
  bool lineDrawing;
  int columns, rows;
};

class FrameWriterResumeTest : public ::testing::TestWithParam<ResumeCase> {};

// After a stop the terminal shows the shell's screen: the frame after Invalidate is the first
// frame again, whatever the writer had switched on before (line drawing, the notice, the cursor).
TEST_P(FrameWriterResumeTest, TheFrameAfterAResumeIsAFirstFrame) {
  TerminalProfile profile;
  if (GetParam().lineDrawing) {
    profile.glyphs = GlyphEncoding::LineDrawing("jjkkllmmqqxx");
    profile.lineDrawingOn = "\x0e";
    profile.lineDrawingOff = "\x0f";
  }
  // The cursor keeps its default shape here, unlike in HiddenCursorScreen, so the cursor's state
  // is among the things a resume has to restore.
  Screen screen;
  screen.MoveCursor(5, 5);
  const std::uint8_t box[] = {'a', 218, 196, 191};
  for (int i = 0; i < 4; ++i) Put(screen, 20 + i, 3, box[i], 0x1E);
  // These four cells end in column 80 of row 25, so the first frame also has to deal with the
  // bottom-right corner.
  for (int i = 0; i < 4; ++i) Put(screen, 77 + i, 25, box[i], 0x1E);
  // A writer that has done nothing else gives the bytes to compare with.
  FrameWriter fresh(profile, GetParam().columns, GetParam().rows);
  const std::string first = fresh.Frame(screen);
  ASSERT_FALSE(first.empty());

  FrameWriter resumed(profile, GetParam().columns, GetParam().rows);
  resumed.Frame(screen);
  Put(screen, 30, 3, 179, 0x4F);
  resumed.Frame(screen);
  // Puts the cell back without a frame. The screen again equals the one the first writer painted,
  // while this writer still remembers the 179 there.
  Put(screen, 30, 3, ' ', 0x07);
  resumed.Invalidate();
  // Anything kept across Invalidate, such as the colours, the glyph set or the cursor's place,
  // would make this frame differ from the first.
  EXPECT_EQ(resumed.Frame(screen), first);
  EXPECT_EQ(resumed.Frame(screen), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, FrameWriterResumeTest,
                         ::testing::Values(ResumeCase{"LineDrawingSet", true, 80, 25},
                                           ResumeCase{"Utf8", false, 80, 25},
                                           ResumeCase{"TooSmall", false, 60, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

// A window size and the lines expected in it, from top to bottom. The list is empty where not even
// the short text fits.
struct NoticeCase {
  int columns, rows;
  std::vector<std::string> lines;
};

class SizeNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

// Every line stays off the last column, and no word or number is cut.
TEST_P(SizeNoticeTest, FitsWithoutCuttingAWord) {
  // At 40 columns a line may have 39 characters: "This program needs a terminal of at" has 35, and
  // "least" would make it 41. At 20 x 4 the five lines do not fit, so the short text is used. In
  // one row of 12 columns "80x24 needed" would touch the last column, and just the size is left.
  EXPECT_EQ(console::SizeNotice(GetParam().columns, GetParam().rows), GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeNoticeTest,
    ::testing::Values(
        NoticeCase{79, 24, {"This program needs a terminal of at least 80 x 24.", "Please make this window larger."}},
        NoticeCase{60, 20, {"This program needs a terminal of at least 80 x 24.", "Please make this window larger."}},
        NoticeCase{40, 10, {"This program needs a terminal of at", "least 80 x 24.", "Please make this window larger."}},
        NoticeCase{20, 5, {"This program needs", "a terminal of at", "least 80 x 24.", "Please make this", "window larger."}},
        NoticeCase{20, 4, {"80x24 needed"}},
        NoticeCase{10, 3, {"80x24", "needed"}},
        NoticeCase{12, 1, {"80x24"}},
        NoticeCase{5, 2, {}}),
    [](const auto& test) {
      // The size itself names the test, for example 79x24.
      return std::to_string(test.param.columns) + "x" + std::to_string(test.param.rows);
    });
// clang-format on

}  // namespace
