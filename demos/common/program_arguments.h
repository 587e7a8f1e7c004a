#pragma once

// A program's command line: --help and --version are answered, anything else refused, all
// before the terminal is touched.

#include <optional>
#include <string>

#include "common/program_about.h"

namespace demos {

std::string HelpText(const ProgramAbout& about);

// The exit code when the arguments are answered or refused (help and version on standard
// output, a refusal in one line on standard error); nothing when the program should run.
std::optional<int> AnswerArguments(int argc, char** argv, const ProgramAbout& about);

}  // namespace demos
