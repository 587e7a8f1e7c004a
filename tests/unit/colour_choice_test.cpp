/*
 * Checks which colour depth is chosen for a terminal from a table of facts about it. Rows are run
 * through one parameterised test body, so adding a rule means adding a row. The facts are filled
 * in by position and must keep the order of ColourFacts' fields.
 */
#include "colour_choice.h"

#include <gtest/gtest.h>

namespace console = pulldown::console;

namespace {

using Colours = console::TerminalProfile::Colours;

struct ChoiceCase {
  // Becomes the last part of the test's name through the lambda below, so it must be unique and
  // hold only letters and digits, as GoogleTest requires.
  const char* name;
  console::ColourFacts facts;
  Colours expected;
};

class ColourChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Some facts override others: inside GNU screen "truecolor" is ignored and 256 colours stay
// Indexed256, but the RGB flag still gives Direct. The "terminal" palette beats both and gives
// Sixteen, or Eight where there are 8 colours.
TEST_P(ColourChoiceTest, PcPaletteWhereTheTerminalCanShowIt) {
  EXPECT_EQ(console::ChooseColours(GetParam().facts), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourChoiceTest,
    ::testing::Values(
        ChoiceCase{"Colours256", {256, false, "", false, ""}, Colours::Indexed256},
        ChoiceCase{"Colours256Truecolor", {256, false, "truecolor", false, ""}, Colours::Direct},
        ChoiceCase{"Colours256TwentyFourBit", {256, false, "24bit", false, ""}, Colours::Direct},
        ChoiceCase{"Colours256OtherColorterm", {256, false, "yes", false, ""}, Colours::Indexed256},
        ChoiceCase{"RgbFlag", {256, true, "", false, ""}, Colours::Direct},
        ChoiceCase{"DirectColourTerminfo", {16777216, true, "", false, ""}, Colours::Direct},
        ChoiceCase{"TruecolorInheritedBy16ColourTerm", {16, false, "truecolor", false, ""}, Colours::Sixteen},
        ChoiceCase{"TruecolorInsideGnuScreen", {256, false, "truecolor", true, ""}, Colours::Indexed256},
        ChoiceCase{"RgbFlagInsideGnuScreen", {256, true, "truecolor", true, ""}, Colours::Direct},
        ChoiceCase{"Colours16", {16, false, "", false, ""}, Colours::Sixteen},
        ChoiceCase{"Colours8", {8, false, "truecolor", false, ""}, Colours::Eight},
        ChoiceCase{"TerminalPalette256", {256, false, "", false, "terminal"}, Colours::Sixteen},
        ChoiceCase{"TerminalPaletteRgb", {256, true, "truecolor", false, "terminal"}, Colours::Sixteen},
        ChoiceCase{"TerminalPalette8", {8, false, "", false, "terminal"}, Colours::Eight},
        ChoiceCase{"UnknownPaletteValue", {256, false, "", false, "solarized"}, Colours::Indexed256}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
