// menudemo: the full edition's demonstration. A banner, four titles with their pull-downs,
// pop-up lists in many colours, a result window for every choice, and the directory viewer.

#include "menudemo/menudemo.h"

#include "common/menu_setup.h"
#include "common/popup_lists.h"
#include "common/program_run.h"
#include "common/result_window.h"
#include "pulldown/console/colours.h"
#include "pulldown/operations.h"

namespace menudemo {
namespace {

using namespace pulldown;
using namespace pulldown::console::colours;
using namespace demos;

// Loop flag of RepeatingPopup, which clears it on entry, so nothing carries over from an earlier
// visit.
Boolean ReturnChosen;

// Entries 1 and 2 report the choice and bring the pop-up back; entry 3 returns to the menu.
void RepeatingPopup() {
  RepeatPopup(
      ReturnChosen, [] { PopupMenu(28, 12, 25, 3, kBlack, kGreen, kWhite, PopupLists[2]); },
      [] { ShowResult(kWhite, kRed, kBlack, kWhite); });
}

// The entries that show a pop-up list (at column 33 from row 12, 13 wide, 5 shown) and then
// the result: the list, its colours and the result window's.
struct PopupChoice {
  int title, entry, list;
  Integer itemFore, boxBack, frameFore;
  ResultColours result;
};
constexpr PopupChoice kPopupChoices[] = {
    {1, 1, 1, kBlack, kRed, kBlack, {kBlack, kGreen, kWhite, kWhite}},
    {1, 3, 3, kWhite, kMagenta, kBlack, {kWhite, kCyan, kBlack, kYellow}},
    {2, 2, 5, kBlack, kGreen, kWhite, {kWhite, kCyan, kBlack, kYellow}},
    {3, 1, 1, kWhite, kMagenta, kBlack, {kWhite, kRed, kBlack, kWhite}},
    {3, 2, 1, kWhite, kRed, kYellow, {kBlack, kGreen, kWhite, kWhite}},
    {3, 3, 3, kBlack, kMagenta, kBlack, {kBlack, kCyan, kWhite, kWhite}},
    {4, 1, 4, kWhite, kGreen, kBlack, {kBlue, kLightGrey, kBlue, kYellow}},
    {4, 2, 5, kBlue, kLightGrey, kBlue, {kWhite, kRed, kBlack, kWhite}},
};

// What each entry does.
void ActOnChoice() {
  if (const PopupChoice* choice = ChosenRow(kPopupChoices)) {
    BuildPopup(choice->list);
    PopupMenu(33, 12, 13, 5, choice->itemFore, choice->boxBack, choice->frameFore,
              PopupLists[choice->list]);
    ShowResult(choice->result);
    Release(PopupLists[choice->list]);
  } else if (Chosen(1, 2)) {
    RepeatingPopup();
  } else if (Chosen(2, 1)) {
    ShowDirectory();
  } else if (Chosen(2, 3)) {
    Quit();
  }
}

}  // namespace

// These variables belong to the library, so they are set before DrawMenuBar for the first drawing
// to use them.
void SetupMenus() {
  SelectBack = kLightRed;
  HotColor = kWhite;
  TextFore = kBlue;
  BarFore = kLightGrey;
  MenuBack = kCyan;
  TitleColor = kRed;
  TitleBack = kLightGrey;
  DeskBack = kBlue;
  FrameColor = kBlack;
  BannerFore = kBlack;
  BannerBack = kLightGrey;
  StoreTitles("Pulldown Menu Demo");
  PulldownShadow = true;
  PopupShadow = true;
}

// The records stay allocated for the whole run.
void SetupSubMenus() {
  // The first number is the box, the second its width: the hot key and the longest text, here 1 +
  // 7 = 8.
  FillSubMenu(1, 8, {{'1', " Item 1"}, {'2', " Item 2"}, {'3', " Item 3"}});
  // "Directory" needs 1 + 8 = 9. The order of the entries gives the SubChoice values, so Quit must
  // stay third to match ActOnDisk.
  FillSubMenu(2, 9, {{'D', "irectory"}, {'B', " Item 2"}, {'Q', "uit"}});
  FillSubMenu(
      3, 20, {{'P', "lot a single file"}, {'G', "raph multiple files"}, {'C', "ompare two files"}});
  FillSubMenu(4, 16, {{'E', "dit Portfolio"}, {'P', "ortfolio Report"}});
}

int Run() {
  return RunMenus(
      [] {
        SetupMenus();
        SetupSubMenus();
      },
      ActOnChoice);
}

}  // namespace menudemo
