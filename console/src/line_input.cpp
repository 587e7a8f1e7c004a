#include <string>
#include <utility>

#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"

namespace pulldown::console {
namespace {
// As a classic line input, up to this many characters can be typed; the result keeps only the
// first maxLength of them.
constexpr std::size_t kLineBuffer = 127;

// Where the line is echoed: from the cursor where it starts, row by row, to the window's last
// cell. The echo never scrolls the window; characters past the area stay in the line unseen.
class EchoArea {
 public:
  explicit EchoArea(Screen& screen)
      : screen_(screen),
        window_(screen.Window()),
        width_(window_.right - window_.left + 1),
        startOffset_(screen.CursorColumn() - window_.left),
        capacity_((window_.bottom - screen.CursorRow()) * width_ + window_.right -
                  screen.CursorColumn() + 1),
        startRow_(screen.CursorRow()) {}

  // Shows the line's character at `index`, or a blank where it was erased, and puts the cursor
  // where the next character goes.
  void Show(std::size_t index, std::uint8_t glyph) {
    const int i = static_cast<int>(index);
    if (i < capacity_) {
      const auto [column, row] = Cell(i);
      screen_.Cells()[Screen::Offset(column, row)] = glyph;
      screen_.Cells()[Screen::Offset(column, row) + 1] = screen_.CurrentAttribute();
    }
  }
  void PlaceCursor(std::size_t length) {
    const int i = static_cast<int>(length) < capacity_ ? static_cast<int>(length) : capacity_ - 1;
    const auto [column, row] = Cell(i);
    screen_.MoveCursor(column - window_.left + 1, row - window_.top + 1);
  }

 private:
  std::pair<int, int> Cell(int index) const {
    const int offset = startOffset_ + index;
    return {window_.left + offset % width_, startRow_ + offset / width_};
  }

  Screen& screen_;
  const Rect window_;
  const int width_, startOffset_, capacity_, startRow_;
};

}  // namespace

std::string ReadLine(int maxLength) {
  EchoArea echo(TheScreen());
  std::string line;
  const auto eraseLast = [&] {
    line.pop_back();
    echo.Show(line.size(), ' ');
    echo.PlaceCursor(line.size());
  };
  for (;;) {
    const std::uint8_t code = ReadKeyCode();
    if (code == 0) {
      ReadKeyCode();  // an extended key means nothing here
    } else if (code == keys::kEnter) {
      NewLine();
      break;
    } else if (code == keys::kBackspace) {
      if (!line.empty()) eraseLast();
    } else if (code == keys::kEsc) {
      while (!line.empty()) eraseLast();
    } else if (code >= 32 && line.size() < kLineBuffer) {
      line.push_back(static_cast<char>(code));
      echo.Show(line.size() - 1, code);
      echo.PlaceCursor(line.size());
    }
  }
  if (maxLength < 0) maxLength = 0;
  if (line.size() > static_cast<std::size_t>(maxLength)) line.resize(maxLength);
  return line;
}

}  // namespace pulldown::console
