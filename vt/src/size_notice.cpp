#include "pulldown/console/size_notice.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace pulldown::console {
namespace {

using Paragraph = std::initializer_list<std::string_view>;

// The paragraphs' words filled into lines of at most `width`; nothing when a word is longer.
std::optional<std::vector<std::string>> Wrap(std::initializer_list<Paragraph> paragraphs,
                                             int width) {
  std::vector<std::string> lines;
  for (const Paragraph& words : paragraphs) {
    std::string line;
    for (std::string_view word : words) {
      if (static_cast<int>(word.size()) > width) return std::nullopt;
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> SizeNotice(int columns, int rows) {
  // The last column is left alone: on some terminals writing there moves to the next line.
  const int width = columns - 1;
  for (const auto& wording : {
           std::initializer_list<Paragraph>{
               {"This", "program", "needs", "a", "terminal", "of", "at", "least", "80 x 24."},
               {"Please", "make", "this", "window", "larger."}},
           std::initializer_list<Paragraph>{{"80x24", "needed"}},
           std::initializer_list<Paragraph>{{"80x24"}},
       }) {
    auto lines = Wrap(wording, width);
    if (lines && static_cast<int>(lines->size()) <= rows) return *lines;
  }
  return {};
}

}  // namespace pulldown::console
