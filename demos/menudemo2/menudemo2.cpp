// menudemo2: the standard edition's demonstration. A framed menu bar, four titles with their
// pull-downs, pop-up lists in the menu's colours and a result window for every choice.

#include "menudemo2/menudemo2.h"

#include "common/menu_setup.h"
#include "common/popup_lists.h"
#include "common/program_run.h"
#include "common/result_window.h"
#include "pulldown/console/colours.h"
#include "pulldown/operations.h"

namespace menudemo2 {
namespace {

using namespace pulldown;
using namespace pulldown::console::colours;
using namespace demos;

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

// Entries 1 and 2 report the choice and bring the pop-up back; entry 3 returns to the menu.
void RepeatingPopup() {
  RepeatPopup(
      ReturnChosen, [] { PopupMenu(33, 12, 25, 3, PopupLists[2]); },
      [] { ShowResult(kWhite, kCyan, kBlack, kBlack); });
}

// The entries that show a pop-up list (at column 33 from row 12, 13 wide, 5 shown, in the
// menu's colours) and then the result: the list and the result window's colours.
struct PopupChoice {
  int title, entry, list;
  ResultColours result;
};
constexpr PopupChoice kPopupChoices[] = {
    {1, 1, 1, {kBlack, kGreen, kWhite, kWhite}}, {1, 3, 3, {kBlack, kRed, kWhite, kWhite}},
    {2, 1, 4, {kBlack, kGreen, kWhite, kWhite}}, {2, 2, 5, {kBlack, kCyan, kWhite, kWhite}},
    {3, 1, 1, {kWhite, kRed, kBlack, kWhite}},   {3, 2, 1, {kBlue, kLightGrey, kRed, kRed}},
    {3, 3, 3, {kBlack, kGreen, kWhite, kBlack}}, {4, 1, 4, {kWhite, kCyan, kBlue, kBlack}},
    {4, 2, 5, {kRed, kLightGrey, kBlue, kBlue}},
};

// What each entry does.
void ActOnChoice() {
  if (const PopupChoice* choice = ChosenRow(kPopupChoices)) {
    BuildPopup(choice->list);
    PopupMenu(33, 12, 13, 5, PopupLists[choice->list]);
    ShowResult(choice->result);
    Release(PopupLists[choice->list]);
  } else if (Chosen(1, 2)) {
    RepeatingPopup();
  } else if (Chosen(2, 3)) {
    Quit();
  }
}

void Setup() {
  SetupMenus();
  SetupSubMenus();
}

}  // namespace

int Run() {
  return RunMenus(Setup, ActOnChoice);
}

}  // namespace menudemo2
