#include <algorithm>
#include <string>

#include "box_drawing.h"
#include "cell_writing.h"
#include "pulldown/operations.h"

#if PULLDOWN_HAS_WINDOWS
namespace pulldown {
using namespace detail;

namespace {

// The title's first column on the top frame line, or 0 when the window has no title.
int TitleStart(int X1, int X2, Character Align, int L) {
  // A title of one character counts as none. The upper limit leaves room for the blank on either
  // side: columns 10 to 70 take at most 57 characters.
  if (L <= 1 || L >= X2 - X1 - 2) return 0;
  switch (UpCase(Align)) {
    case 'L':
      return X1 + 1;
    case 'R':
      return X2 - 2 - L;
    case 'C':
      // The result is the column of the leading blank, not of the first letter. For columns 10 to
      // 70 and 20 characters it is 9 + 30 - 10 = 29, and the 22 cells written end at 50.
      return X1 - 1 + (X2 - X1 + 1) / 2 - (L + 1) / 2;
    default:
      return 0;
  }
}

// Only the part of a rectangle that lies on the screen can become the console window; false
// when no part of it does (the window is then unchanged).
bool SetWindowOnScreen(int left, int top, int right, int bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, console::kColumns);
  bottom = std::min(bottom, console::kRows);
  if (left > right || top > bottom) return false;
  console::SetWindow(left, top, right, bottom);
  return true;
}

void DrawWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title,
                bool shadow) {
  const std::string_view title = First80(Title);
  const int L = static_cast<int>(title.size());
  if (!IsColorDisplay()) {
    WinFore = kWhite;
    WinBack = kBlack;
    TitleFore = kWhite;
    FrameFore = kWhite;
    CursorOff();
  }
  SaveScreen();
  console::ClearFocus();  // what the window shows has the user's attention
  Fore(FrameFore);
  Back(WinBack);
  if (SetWindowOnScreen(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1)) console::ClearWindow();
  console::SetWindow(1, 1, console::kColumns, console::kRows);

  const BoxArea box{X1, Y1, X2 - X1 + 1, Y2 - Y1 + 1};
  DrawFrame(box, Inside::kKept);  // the inside was cleared with the frame's cells

  if (const int start = TitleStart(X1, X2, Align, L); start != 0) {
    Fore(TitleFore);
    Back(WinBack);
    PutTextAt(start, Y1 - 1, " " + std::string(title) + " ");
  }

  if (shadow) DrawShadow(box, kBlack, WinBack);

  Fore(WinFore);
  SetWindowOnScreen(X1, Y1, X2, Y2);
}

}  // namespace

#if PULLDOWN_EDITION == PULLDOWN_FULL
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title,
                std::uint8_t Shadow) {
  // Just the value 1 asks for a shadow; other values draw none.
  DrawWindow(X1, Y1, X2, Y2, WinFore, WinBack, FrameFore, TitleFore, Align, Title, Shadow == 1);
}
#else
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title) {
  DrawWindow(X1, Y1, X2, Y2, WinFore, WinBack, FrameFore, TitleFore, Align, Title, false);
}
#endif

void CloseWindow() {
  // These are the bar's colours, not the ones in use before the window was opened.
  Fore(BarFore);
  Back(MenuBack);
  console::SetWindow(1, 1, console::kColumns, console::kRows);
  RestoreScreen();
}

}  // namespace pulldown
#endif
