// menudemo2: the standard edition's demonstration. A framed menu bar, four titles with their
// pull-downs, pop-up lists in the menu's colours and a result window for every choice.

#include "menudemo2/menudemo2.h"

#include "common/menu_setup.h"
#include "common/popup_lists.h"
#include "common/result_window.h"
#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

namespace menudemo2 {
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

// Stands at file scope but serves RepeatingPopup alone, which resets it before its loop.
Boolean ReturnChosen;

// Sets six of the library's colours and stores the titles; it runs before DrawMenuBar so that the
// bar is drawn with them.
void SetupMenus() {
  SelectBack = kLightMagenta;
  HotColor = kLightCyan;
  TextFore = kYellow;
  BarFore = kLightGrey;
  MenuBack = kBlue;
  TitleColor = kYellow;
  StoreTitles("Pulldown Menu Demo");
}

// The records stay allocated for the whole run.
void SetupSubMenus() {
  // The width 8 is the hot key plus the seven characters of " Item 1".
  FillSubMenu(1, 8, {{'1', " Item 1"}, {'2', " Item 2"}, {'3', " Item 3"}});
  // An entry's position becomes its SubChoice: Quit is third here, and case 3 of ActOnDisk ends
  // the program.
  FillSubMenu(2, 8, {{'A', " Item 1"}, {'B', " Item 2"}, {'Q', "uit"}});
  // The longest entry, "Graph multiple files", sets the width: 1 + 19 = 20.
  FillSubMenu(
      3, 20, {{'P', "lot a single file"}, {'G', "raph multiple files"}, {'C', "ompare two files"}});
  FillSubMenu(4, 16, {{'E', "dit Portfolio"}, {'P', "ortfolio Report"}});
}

// The usual pop-up: entries at column 33 from row 12, 13 wide, 5 shown.
void ShowPopup(int list) {
  // Passes no colours to the pop-up. The list has to be built beforehand, and the pick is read
  // from PopChoice afterwards.
  PopupMenu(33, 12, 13, 5, PopupLists[list]);
}

// Entries 1 and 2 report the choice and bring the pop-up back; entry 3 returns to the menu.
void RepeatingPopup() {
  ReturnChosen = false;
  do {
    // The list is released at the end of each pass, so the next pass needs a new one.
    BuildPopup2();
    PopupMenu(33, 12, 25, 3, PopupLists[2]);
    if (PopChoice == 3) ReturnChosen = true;
    if (!ReturnChosen) ShowResult(kWhite, kCyan, kBlack, kBlack);
    // Runs on the last pass too, so leaving by entry 3 also gives the list back.
    Release(PopupLists[2]);
  } while (!ReturnChosen);
}

// What the entries of each title do.
void ActOnEdit() {
  switch (SubChoice) {
    case 1:
      // Each pop-up case pairs its build with a release of the same list number; a mismatch would
      // leave one list allocated.
      BuildPopup1();
      ShowPopup(1);
      ShowResult(kBlack, kGreen, kWhite, kWhite);
      Release(PopupLists[1]);
      break;
    case 2:
      RepeatingPopup();
      break;
    case 3:
      BuildPopup3();
      ShowPopup(3);
      ShowResult(kBlack, kRed, kWhite, kWhite);
      Release(PopupLists[3]);
      break;
  }
}

void ActOnDisk() {
  switch (SubChoice) {
    case 1:
      BuildPopup4();
      ShowPopup(4);
      ShowResult(kBlack, kGreen, kWhite, kWhite);
      Release(PopupLists[4]);
      break;
    case 2:
      BuildPopup5();
      ShowPopup(5);
      ShowResult(kBlack, kCyan, kWhite, kWhite);
      Release(PopupLists[5]);
      break;
    case 3:
      // The program does not end here: Run tests the flag once this pass is complete.
      QuitRequested = true;
      if (MousePresent()) HideMouse();
      break;
  }
}

// Entries 1 and 2 offer the same list and differ only in the colours of the result window and the
// number it reports.
void ActOnGraph() {
  switch (SubChoice) {
    case 1:
      BuildPopup1();
      ShowPopup(1);
      ShowResult(kWhite, kRed, kBlack, kWhite);
      Release(PopupLists[1]);
      break;
    case 2:
      BuildPopup1();
      ShowPopup(1);
      ShowResult(kBlue, kLightGrey, kRed, kRed);
      Release(PopupLists[1]);
      break;
    case 3:
      BuildPopup3();
      ShowPopup(3);
      ShowResult(kBlack, kGreen, kWhite, kBlack);
      Release(PopupLists[3]);
      break;
  }
}

// Box 4 holds two entries, so there is no third case.
void ActOnPortfolio() {
  switch (SubChoice) {
    case 1:
      BuildPopup4();
      ShowPopup(4);
      ShowResult(kWhite, kCyan, kBlue, kBlack);
      Release(PopupLists[4]);
      break;
    case 2:
      BuildPopup5();
      ShowPopup(5);
      ShowResult(kRed, kLightGrey, kBlue, kBlue);
      Release(PopupLists[5]);
      break;
  }
}

// Passes control by title number, counted from 1; the function called then looks at SubChoice.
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

int Run() {
  CursorOff();
  SetupMenus();
  SetupSubMenus();
  DrawMenuBar();
  MouseInit();

  do {
    HandleMenuInput();
    // The box is marked closed and the selection used up before the choice runs its own pop-ups
    // and windows.
    if (SelectionMade) {
      PulldownOpen = false;
      SelectionMade = false;
      // Gives the choice a fixed starting pair of colours, whatever the menu used last.
      console::SetForeground(kLightGrey);
      console::SetBackground(kBlack);
      ActOnChoice();
    }
    // Drops a selection flagged during the action, which would otherwise run as a second choice.
    SelectionMade = false;
  } while (!QuitRequested);

  CursorOn();
  console::ClearWindow();
  return 0;
}

}  // namespace menudemo2
