/*
 * Builds the --help text from a ProgramAbout and settles the command line before the program
 * proper starts. AnswerArguments looks at the arguments and either lets the program run or returns
 * an exit code. HelpText strings the sections together, using Wrap for paragraphs and Table for
 * the two-column lists, which in turn wraps each meaning beside its name.
 */
#include "common/program_arguments.h"

#include <cstdio>
#include <string_view>

namespace demos {

namespace {

constexpr std::size_t kWidth = 79;

// The words of text in lines of at most kWidth, each after `indent` blanks; the first line
// after `first` instead, which may be longer.
std::string Wrap(std::string_view text, std::size_t indent, std::string_view first = {}) {
  std::string out(first), line;
  std::size_t lineStart = 0;
  // Takes lineStart before adding the indent, so the indent counts towards the next line's width.
  const auto flush = [&] {
    out += line;
    out += '\n';
    line.clear();
    lineStart = out.size();
    out.append(indent, ' ');
  };
  if (first.empty()) out.append(indent, ' ');
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    const std::size_t used = out.size() - lineStart + line.size();
    // The 1 is the joining blank: 70 columns used and a word of 8 make 79 and fit, a word of 9
    // starts a new line. A word too long for any line is not split.
    if (!line.empty() && used + 1 + word.size() > kWidth) flush();
    if (!line.empty()) line += ' ';
    line += word;
  }
  out += line;
  out += '\n';
  return out;
}

std::string Table(std::span<const Described> rows, std::size_t nameWidth) {
  std::string out;
  for (const Described& row : rows) {
    std::string first = "  " + std::string(row.name);
    // Keeps at least one blank after the name: with nameWidth 20 the meaning starts after 22
    // columns, so a name of 19 shares its line and one of 20 gets its own.
    if (first.size() + 1 > nameWidth + 2) {
      out += first + '\n';
      first.clear();
    }
    first.resize(nameWidth + 2, ' ');
    out += Wrap(row.meaning, nameWidth + 2, first);
  }
  return out;
}

}  // namespace

std::string HelpText(const ProgramAbout& about) {
  std::string text = std::string(about.name) + " - " + std::string(about.summary) + "\n\n";
  text += "Usage: " + std::string(about.name) + " [--help | --version]\n\n";
  text += Wrap(about.description, 0) + "\n";
  text += "Keys:\n" + Table(about.keys, 20) + "\n";
  text += Wrap(about.ending, 0) + "\n";
  text += "Environment:\n" + Table(Environment(), 18);
  return text;
}

std::optional<int> AnswerArguments(int argc, char** argv, const ProgramAbout& about) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  std::string answer;
  if (argc == 2 && argument == "--help") {
    answer = HelpText(about);
  } else if (argc == 2 && argument == "--version") {
    answer = std::string(about.name) + " (Pulldown) " + std::string(Version()) + "\n";
  } else {
    std::fprintf(stderr, "%.*s: %s \"%s\" (only --help or --version)\n",
                 static_cast<int>(about.name.size()), about.name.data(),
                 argc == 2 ? "unknown argument" : "too many arguments, from", argv[1]);
    return 2;
  }
  // The flush brings out a write error that buffering would hide, so a failed answer ends with 1
  // and not 0.
  if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() ||
      std::fflush(stdout) != 0) {
    std::perror(std::string(about.name).c_str());
    return 1;
  }
  return 0;
}

}  // namespace demos
