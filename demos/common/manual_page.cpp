/*
 * Builds a manual page as one string of man(7) source. ManualPage appends the sections in print
 * order, taking the program's texts from ProgramAbout and the shared tables from Environment() and
 * ExitStatuses(). Those texts pass through Roff; the macros written here must not, or their
 * backslashes would print.
 */
#include "common/manual_page.h"

#include <cctype>

namespace demos {

namespace {

// Text as roff takes it literally: backslashes escaped, the dashes of an option as minus signs
// (a hyphen inside a word stays one), no line taken as a request.
std::string Roff(std::string_view text) {
  std::string out;
  // Starting from a blank makes a leading dash count as an option's: "--help" becomes "\-\-help",
  // while "line-drawing" keeps its hyphen.
  char previous = ' ';
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && (previous == ' ' || previous == '-' || previous == '['))
      out += "\\-";
    else
      out += c;
    previous = c;
  }
  // A leading dot or quote would start a request; the zero-width "\&" before it prevents that.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Entries(std::span<const Described> rows) {
  std::string out;
  // .TP takes the next line as the tag and what follows as the indented body.
  for (const Described& row : rows)
    out += ".TP\n.B " + Roff(row.name) + "\n" + Roff(row.meaning) + "\n";
  return out;
}

}  // namespace

std::string ManualPage(const ProgramAbout& about) {
  const std::string name = Roff(about.name);
  std::string page =
      ".TH " + Upper(name) + " 1 \"\" \"Pulldown " + Roff(Version()) + "\" \"Pulldown programs\"\n";
  page += ".SH NAME\n" + name + " \\- " + Roff(about.summary) + "\n";
  page += ".SH SYNOPSIS\n.B " + name + "\n[\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR]\n";
  page += ".SH DESCRIPTION\n" + Roff(about.description) + "\n";
  page += ".SH OPTIONS\n";
  static constexpr Described kOptions[] = {
      {"--help", "prints what the program is, its keys and the variables it reads, and exits"},
      {"--version", "prints the program's name and Pulldown's version, and exits"}};
  page += Entries(kOptions);
  page += ".SH KEYS\n" + Entries(about.keys);
  page += ".SH ENDING\n" + Roff(about.ending) + "\n";
  page += ".SH EXIT STATUS\n" + Entries(ExitStatuses());
  page += ".SH ENVIRONMENT\n" + Entries(Environment());
  page += ".SH SEE ALSO\n";
  // Empty until one entry is written, so no comma leads when the page's own name comes first.
  std::string_view separator;
  for (std::string_view other : {"menudemo", "menudemo2", "menuskel"}) {
    if (other == about.name) continue;
    page += std::string(separator) + ".BR " + Roff(other) + " (1)";
    separator = ",\n";
  }
  page += "\n";
  return page;
}

}  // namespace demos
