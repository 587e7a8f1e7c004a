#include "drawing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

void StoreMonochromeColours() {
  TitleColor = kWhite;
  SelectBack = kLightGrey;
  HotColor = kWhite;
  TextFore = kLightGrey;
  BarFore = kWhite;
  MenuBack = kBlack;
  if constexpr (kFull) {
    TitleBack = kBlack;
    BannerFore = kWhite;
    BannerBack = kBlack;
    DeskBack = kBlack;
    FrameColor = kWhite;
  }
}

[[maybe_unused]] void StoreBuiltInColours() {
  TitleColor = kWhite;
  SelectBack = kLightMagenta;
  HotColor = kLightCyan;
  TextFore = kYellow;
  BarFore = kLightGrey;
  MenuBack = kBlue;
}

void WriteTitleWithBlanks() {
  Put(' ');
  Put(ProgramTitle.View());
  Put(' ');
}

// Where the title with its two blanks starts on row 1, or 0 when it does not fit there. A
// left-aligned title of 77 characters or more and a right-aligned one of 77 would leave row 1,
// so they are not drawn, like right- and centre-aligned titles of 78 and more.
int BannerStart(Character align, int length) {
  if (length < 2) return 0;
  switch (UpCase(align)) {
    case 'L':
      return length <= 76 ? 3 : 0;
    case 'R':
      return length <= 76 ? 77 - length : 0;
    case 'C':
      return length <= 77 ? 40 - (length + 1) / 2 : 0;
    default:
      return 0;
  }
}

// Standard and basic editions: the frame around the bar, with the title in its top line.
[[maybe_unused]] void DrawBarFrame() {
  Fore(BarFore);
  Back(MenuBack);
  At(1, 1);
  Put(kTopLeft);
  PutRepeated(kHorizontal, 78);
  Put(kTopRight);
  At(1, 2);
  Put(kVertical);
  PutRepeated(' ', 78);
  Put(kVertical);
  At(1, 3);
  Put(kBottomLeft);
  PutRepeated(kHorizontal, 78);
  Put(kBottomRight);
}

[[maybe_unused]] void DrawFrameTitle() {
  const int start = BannerStart(BannerAlign, ProgramTitle.Length());
  if (start == 0) return;
  Fore(TitleColor);
  Back(MenuBack);
  At(static_cast<Integer>(start), 1);
  WriteTitleWithBlanks();
}

// A monochrome display gets its own colours in every edition, and the basic edition its
// built-in ones in place of the program's.
void ChooseColours() {
  if (!IsColorDisplay()) {
    Fore(kWhite);
    Back(kBlack);
    StoreMonochromeColours();
    CursorOff();
  } else if constexpr (kBasic) {
    StoreBuiltInColours();
  }
}

// The bar's row in the menu colours: a plain row in the full edition, else a frame.
void DrawBarBackground() {
  if constexpr (kFull) {
    Fore(BarFore);
    Back(MenuBack);
    At(1, 2);
    PutRepeated(' ', 80);
  } else {
    DrawBarFrame();
  }
}

void DrawTitles() {
  HighlightTitle(FullTitle(1), TitleColumns[1]);
  const int titles = TitleCount();
  for (int i = 2; i <= titles; ++i) DrawTitleNormally(i);
}

}  // namespace

namespace detail {
#if PULLDOWN_EDITION == PULLDOWN_FULL
// The banner on row 1.
void DrawBanner() {
  const int n = ProgramTitle.Length();
  const int start = BannerStart(BannerAlign, n);
  if (start == 0) return;
  switch (UpCase(BannerAlign)) {
    case 'L':
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 2);
      At(3, 1);
      Fore(TitleColor);
      Back(MenuBack);
      WriteTitleWithBlanks();
      PutRepeated(kShade, 76 - n);
      break;
    case 'R':
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 76 - n);
      At(static_cast<Integer>(start), 1);
      Fore(TitleColor);
      Back(MenuBack);
      WriteTitleWithBlanks();
      PutRepeated(kShade, 2);
      break;
    default:  // 'C'
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 80);
      Fore(TitleColor);
      Back(TitleBack);
      At(static_cast<Integer>(start), 1);
      WriteTitleWithBlanks();
      break;
  }
}
#else
void DrawBanner();  // the full edition's only
#endif
}  // namespace detail

void DrawMenuBar() {
  ChooseColours();
  Back(kBlack);
  console::ClearWindow();
  if constexpr (!kBasic) console::DirectOutput(true);
  DrawBarBackground();
  DrawTitles();
  if constexpr (kFull) {
    DrawBanner();
    Fore(FrameColor);
    Back(DeskBack);
    console::SetWindow(1, 3, 80, 25);
    console::ClearWindow();
    console::SetWindow(1, 1, 80, 25);
    Back(MenuBack);
  } else {
    DrawFrameTitle();
  }

  CurMenu = 1;
  QuitRequested = false;
  PulldownOpen = false;
  SelectionMade = false;
}

}  // namespace pulldown
