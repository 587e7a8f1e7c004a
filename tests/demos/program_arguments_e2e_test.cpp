// The programs' command line, in a pseudo-terminal: --help and --version answered on standard
// output, anything else refused on standard error, and the terminal never touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pulldown_harness/pty_terminal.h"

namespace pulldown::testing {
namespace {

using e2e::ExitStatus;
using e2e::PtyTerminal;
using e2e::TerminalOptions;

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::vector<std::string> texts;  // in the output; the first on the stream named
  bool onStandardOutput;
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Case kCases[] = {
    // What it is, its keys, how to end it and the variables it reads.
    {"Help",
     {"--help"},
     0,
     {"Usage: PROGRAM [--help | --version]", "PROGRAM - the ", "  Left, Right ", "  Esc ",
      "Quit in the Disk menu", "  TERM ", "  LANG ", "  NO_COLOR ", "  COLORTERM ",
      "  PULLDOWN_PALETTE "},
     true},
    {"Version", {"--version"}, 0, {"PROGRAM (Pulldown) "}, true},
    {"UnknownArgument", {"-h"}, 2, {"PROGRAM: unknown argument \"-h\""}, false},
    {"TwoArguments", {"--help", "--version"}, 2, {"PROGRAM: too many arguments"}, false},
};

struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {
    {"menudemo", MENUDEMO_PATH}, {"menudemo2", MENUDEMO2_PATH}, {"menuskel", MENUSKEL_PATH}};

// The columns of the output's widest line, a UTF-8 character a column.
std::size_t WidestLine(const std::string& output) {
  std::size_t widest = 0, columns = 0;
  for (const char c : output) {
    if (c == '\n' || c == '\r')
      columns = 0;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      widest = std::max(widest, ++columns);
  }
  return widest;
}

std::string WithName(std::string text, const std::string& name) {
  const std::string placeholder = "PROGRAM";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder))
    text.replace(at, placeholder.size(), name);
  return text;
}

// The program run through a shell that sends its standard error where `redirection` says.
std::string RunWithStandardError(const Program& program, const Case& c,
                                 const std::string& redirection) {
  TerminalOptions options;
  options.arguments = {"-c", "exec \"$0\" \"$@\" " + redirection, program.path};
  options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
  PtyTerminal terminal("/bin/sh", options);
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, c.exitCode, 0, false}));
  return terminal.Output();
}

class ProgramArguments : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramArguments, AreAnsweredOrRefusedBeforeTheTerminalIsTouched) {
  const Case& c = GetParam();
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    TerminalOptions options;
    options.arguments = c.arguments;
    PtyTerminal terminal(program.path, options);
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, c.exitCode, 0, false}));
    for (const std::string& text : c.texts)
      EXPECT_NE(terminal.Output().find(WithName(text, program.name)), std::string::npos)
          << text << " in " << terminal.Output();
    EXPECT_EQ(terminal.Output().find('\x1b'), std::string::npos);
    EXPECT_LE(WidestLine(terminal.Output()), 80u) << "an 80-column terminal wraps it";
    EXPECT_TRUE(e2e::SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));

    const std::string standardOutput = RunWithStandardError(program, c, "2>/dev/null");
    EXPECT_EQ(standardOutput.find(WithName(c.texts[0], program.name)) != std::string::npos,
              c.onStandardOutput)
        << standardOutput;
    if (!c.onStandardOutput) {
      EXPECT_EQ(standardOutput, "");
      // One line, the refusal alone.
      const std::string standardError = RunWithStandardError(program, c, ">/dev/null");
      EXPECT_EQ(standardError.find('\n'), standardError.size() - 1) << standardError;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, ProgramArguments, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pulldown::testing
