// menudemo: the full edition's demonstration. A banner, four titles with their pull-downs,
// pop-up lists in many colours, a result window for every choice, and the directory viewer.

#include "menudemo/menudemo.h"

#include "common/menu_setup.h"
#include "common/popup_lists.h"
#include "common/result_window.h"
#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

namespace menudemo {
namespace {

using namespace pulldown;
using namespace pulldown::console::colours;
using demos::BuildPopup1;
using demos::BuildPopup2;
using demos::BuildPopup3;
using demos::BuildPopup4;
using demos::BuildPopup5;
using demos::FillSubMenu;
using demos::ShowResult;
using demos::StoreTitles;

// Loop flag of RepeatingPopup, which clears it on entry, so nothing carries over from an earlier
// visit.
Boolean ReturnChosen;

// The usual pop-up: entries at column 33 from row 12, 13 wide, 5 shown.
void ShowPopup(int list, Integer ItemFore, Integer BoxBack, Integer FrameFore) {
  // The list must have been built already. The entry picked is left in PopChoice, which ShowResult
  // prints.
  PopupMenu(33, 12, 13, 5, ItemFore, BoxBack, FrameFore, PopupLists[list]);
}

// Entries 1 and 2 report the choice and bring the pop-up back; entry 3 returns to the menu.
void RepeatingPopup() {
  ReturnChosen = false;
  do {
    // Built anew on each pass, since the end of the pass releases it.
    BuildPopup2();
    PopupMenu(28, 12, 25, 3, kBlack, kGreen, kWhite, PopupLists[2]);
    if (PopChoice == 3) ReturnChosen = true;
    // Entry 3 skips the window; a PopChoice of 1 or 2 is reported and the loop goes round again.
    if (!ReturnChosen) ShowResult(kWhite, kRed, kBlack, kWhite);
    Release(PopupLists[2]);
  } while (!ReturnChosen);
}

// What the entries of each title do.
void ActOnEdit() {
  switch (SubChoice) {
    case 1:
      // The pop-up cases keep this order: build the list, let the user pick, report, release.
      // Without its release a list would stay allocated after the choice.
      BuildPopup1();
      ShowPopup(1, kBlack, kRed, kBlack);
      ShowResult(kBlack, kGreen, kWhite, kWhite);
      Release(PopupLists[1]);
      break;
    case 2:
      RepeatingPopup();
      break;
    case 3:
      BuildPopup3();
      ShowPopup(3, kWhite, kMagenta, kBlack);
      ShowResult(kWhite, kCyan, kBlack, kYellow);
      Release(PopupLists[3]);
      break;
  }
}

void ActOnDisk() {
  switch (SubChoice) {
    case 1:
      ShowDirectory();
      break;
    case 2:
      BuildPopup5();
      ShowPopup(5, kBlack, kGreen, kWhite);
      ShowResult(kWhite, kCyan, kBlack, kYellow);
      Release(PopupLists[5]);
      break;
    case 3:
      // Only sets the flag; the loop in Run finishes this pass, then leaves and turns the cursor
      // back on.
      QuitRequested = true;
      if (MousePresent()) HideMouse();
      break;
  }
}

// Entries 1 and 2 show the same list in different colours; the sub menu number in the result
// window tells them apart.
void ActOnGraph() {
  switch (SubChoice) {
    case 1:
      BuildPopup1();
      ShowPopup(1, kWhite, kMagenta, kBlack);
      ShowResult(kWhite, kRed, kBlack, kWhite);
      Release(PopupLists[1]);
      break;
    case 2:
      BuildPopup1();
      ShowPopup(1, kWhite, kRed, kYellow);
      ShowResult(kBlack, kGreen, kWhite, kWhite);
      Release(PopupLists[1]);
      break;
    case 3:
      BuildPopup3();
      ShowPopup(3, kBlack, kMagenta, kBlack);
      ShowResult(kBlack, kCyan, kWhite, kWhite);
      Release(PopupLists[3]);
      break;
  }
}

// Two cases, because box 4 is filled with two entries; another SubChoice would do nothing.
void ActOnPortfolio() {
  switch (SubChoice) {
    case 1:
      BuildPopup4();
      ShowPopup(4, kWhite, kGreen, kBlack);
      ShowResult(kBlue, kLightGrey, kBlue, kYellow);
      Release(PopupLists[4]);
      break;
    case 2:
      BuildPopup5();
      ShowPopup(5, kBlue, kLightGrey, kBlue);
      ShowResult(kWhite, kRed, kBlack, kWhite);
      Release(PopupLists[5]);
      break;
  }
}

// CurMenu counts the titles from 1, in the order in which SetupSubMenus fills their boxes.
void ActOnChoice() {
  switch (CurMenu) {
    case 1:
      ActOnEdit();
      break;
    case 2:
      ActOnDisk();
      break;
    case 3:
      ActOnGraph();
      break;
    case 4:
      ActOnPortfolio();
      break;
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
  CursorOff();
  SetupMenus();
  SetupSubMenus();
  DrawMenuBar();
  MouseInit();

  do {
    HandleMenuInput();
    // Both flags are cleared before acting, so the choice starts with no box marked open and no
    // selection pending.
    if (SelectionMade) {
      PulldownOpen = false;
      SelectionMade = false;
      console::SetForeground(kLightGrey);
      console::SetBackground(kBlack);
      ActOnChoice();
    }
    // Cleared after the action as well, so that a flag raised while the choice ran is not taken
    // for a new one on the next pass.
    SelectionMade = false;
  } while (!QuitRequested);

  // Undoes the CursorOff made at the start.
  CursorOn();
  console::ClearWindow();
  return 0;
}

}  // namespace menudemo
