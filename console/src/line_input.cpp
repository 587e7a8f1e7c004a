#include <string>

#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"

namespace pulldown::console {
namespace {
// As a classic line input, up to this many characters can be typed and are echoed; the result
// keeps only the first maxLength of them.
constexpr std::size_t kLineBuffer = 127;

void EraseLastEchoed() {
  WriteChar(keys::kBackspace);
  WriteChar(' ');
  WriteChar(keys::kBackspace);
}
}  // namespace

std::string ReadLine(int maxLength) {
  std::string line;
  for (;;) {
    const std::uint8_t code = ReadKeyCode();
    if (code == 0) {
      ReadKeyCode();  // an extended key means nothing here
    } else if (code == keys::kEnter) {
      NewLine();
      break;
    } else if (code == keys::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastEchoed();
      }
    } else if (code == keys::kEsc) {
      while (!line.empty()) {
        line.pop_back();
        EraseLastEchoed();
      }
    } else if (code >= 32 && line.size() < kLineBuffer) {
      line.push_back(static_cast<char>(code));
      WriteGlyphs(std::string_view(&line.back(), 1));
    }
  }
  if (maxLength < 0) maxLength = 0;
  if (line.size() > static_cast<std::size_t>(maxLength)) line.resize(maxLength);
  return line;
}

}  // namespace pulldown::console
