#include "box_drawing.h"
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

// Standard and basic editions: the frame around the bar, with the title in its top line.
[[maybe_unused]] void DrawBarFrame() {
  Fore(BarFore);
  Back(MenuBack);
  DrawFrame({2, 2, 78, 1}, Inside::kBlanked);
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
