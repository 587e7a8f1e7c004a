// menuskel: the skeleton of an application on the basic edition. Where an application would
// act on a choice, it tells which title, entry and pop-up entry were chosen.

#include "menuskel/menuskel.h"

#include "common/menu_setup.h"
#include "common/popup_lists.h"
#include "common/program_run.h"
#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

namespace menuskel {
namespace {

using namespace pulldown;
using namespace pulldown::console::colours;
using namespace demos;

// Shared by LayoutA, LayoutB and the save and restore demonstration.
constexpr const char* kCaseStatement =
    "With this information and a CASE statement you can now run your application.";

// Ends the loop of RepeatingPopup, which sets it to false on entry.
Boolean ReturnChosen;

// The basic edition chooses its own colours.
void SetupMenus() {
  StoreTitles("Program Title");
}

// The records stay allocated for the whole run.
void SetupSubMenus() {
  // Width 8 covers the hot key and seven characters of text, as in "1 Item 1".
  FillSubMenu(1, 8, {{'1', " Item 1"}, {'2', " Item 2"}, {'3', " Item 3"}});
  // Quit has to stay the third entry, since ActOnDisk ends the program on SubChoice 3.
  FillSubMenu(2, 8, {{'A', " Item 1"}, {'B', " Item 2"}, {'Q', "uit"}});
  FillSubMenu(
      3, 20, {{'P', "lot a single file"}, {'G', "raph multiple files"}, {'C', "ompare two files"}});
  FillSubMenu(4, 16, {{'E', "dit Portfolio"}, {'P', "ortfolio Report"}});
}

// Leaves the cursor right behind the text, so a WriteNumber that follows continues the same line.
void WriteAt(int column, int row, std::string_view text) {
  console::MoveCursor(column, row);
  console::WriteText(text);
}

void WriteLineAt(int column, int row, std::string_view text) {
  WriteAt(column, row, text);
  console::NewLine();
}

// Starts at column 1, so the whole row goes, whatever column its text began in.
void ClearRow(int row) {
  console::MoveCursor(1, row);
  console::ClearToLineEnd();
}

// From column 5 of the row: lead, CurMenu, ", Sub Menu Number " and SubChoice, no line end.
void WriteChoice(int row, std::string_view lead) {
  // Ends without a new line so that the caller decides what follows; both numbers come from the
  // menu's last selection.
  WriteAt(5, row, lead);
  console::WriteNumber(CurMenu);
  console::WriteText(", Sub Menu Number ");
  console::WriteNumber(SubChoice);
}

// For entries without a pop-up: it reports the title and entry only, as PopChoice would be left
// from an earlier list.
void LayoutA() {
  WriteChoice(7, "You selected Pulldown Menu Number ");
  WriteLineAt(5, 10, kCaseStatement);
  WriteLineAt(5, 14, "Hit the Return to continue ...");
  WaitForEnter();
  // The rows cleared must match the rows written above: 7, 10 and 14. A text moved to another row
  // would stay on the screen under the menu.
  ClearRow(7);
  ClearRow(10);
  ClearRow(14);
}

// For entries with a pop-up, which must have run already because PopChoice is printed. It writes
// and clears rows 7, 10, 13 and 15.
void LayoutB() {
  WriteChoice(7, "You selected Pulldown Menu ");
  WriteAt(5, 10, "You selected PopUp Menu Number ");
  console::WriteNumber(PopChoice);
  console::NewLine();
  WriteLineAt(5, 13, kCaseStatement);
  WriteLineAt(5, 15, "Hit the Return to continue ...");
  WaitForEnter();
  ClearRow(7);
  ClearRow(10);
  ClearRow(13);
  ClearRow(15);
}

// The usual pop-up: entries at column 33 from row 12, 13 wide, 5 shown.
void ShowPopup(int list) {
  PopupMenu(33, 12, 13, 5, PopupLists[list]);
}

// Shows a first screen, saves it, puts a second one in its place and brings the first back. The
// list stays allocated until the end, though only PopChoice is used after the pop-up.
void SaveAndRestoreDemonstration() {
  BuildPopup1();
  ShowPopup(1);
  WriteLineAt(15, 15, "Here's your first screen.");
  WriteLineAt(15, 16, "This will now be saved in memory to demonstrate the");
  WriteLineAt(15, 17, "Save & Restore Screen Procedures.");
  WriteLineAt(30, 20, "Hit the Return key to continue.");
  WaitForEnter();

  // The save has to come before the clearing, or there would be nothing left to bring back.
  SaveScreen();
  console::ClearWindow();
  WriteChoice(5, "You selected Pulldown Menu Number ");
  WriteAt(5, 7, "You selected PopUp Menu Entry ");
  console::WriteNumber(PopChoice);
  console::NewLine();
  WriteLineAt(5, 10, kCaseStatement);
  WriteLineAt(5, 14, "Hit the Return key to go back to the Pulldown menu & restore the");
  WriteLineAt(5, 15, "previous screen.");
  WaitForEnter();

  // The restored screen again shows "Hit the Return key to continue.", and the second wait answers
  // that prompt.
  RestoreScreen();
  WaitForEnter();
  // Takes away the texts of rows 15, 16, 17 and 20, and clears rows 14 and 18 on either side of
  // the first three.
  for (int row : {14, 15, 16, 17, 18, 20}) ClearRow(row);
  Release(PopupLists[1]);
}

// Entries 1 and 2 report the choice on a screen of their own and bring the pop-up back;
// entry 3 returns to the menu.
void RepeatingPopup() {
  RepeatPopup(
      ReturnChosen, [] { PopupMenu(33, 12, 25, 3, PopupLists[2]); },
      [] {
        SaveScreen();
        console::ClearWindow();
        WriteChoice(10, "You selected Pulldown Menu ");
        WriteAt(5, 12, "You selected PopUp Menu Number ");
        console::WriteNumber(PopChoice);
        console::NewLine();
        WriteLineAt(5, 15, "Hit the return key to continue");
        WaitForEnter();
        RestoreScreen();
      },
      " Return to Pulldown Menu");
}

// A pop-up list, then the choice on the screen.
void ListThenLayoutB(int list) {
  BuildPopup(list);
  ShowPopup(list);
  LayoutB();
  Release(PopupLists[list]);
}

// What each entry does.
struct Choice {
  int title, entry;
  void (*act)();
};
constexpr Choice kChoices[] = {
    {1, 1, SaveAndRestoreDemonstration},
    {1, 2, RepeatingPopup},
    {1, 3, LayoutA},
    {2, 1, [] { ListThenLayoutB(4); }},
    {2, 2, [] { ListThenLayoutB(5); }},
    {2, 3, Quit},
    {3, 1, LayoutA},
    {3, 2, LayoutA},
    {3, 3, LayoutA},
    {4, 1, LayoutA},
    {4, 2, LayoutA},
};

void ActOnChoice() {
  if (const Choice* choice = ChosenRow(kChoices)) choice->act();
}

void Setup() {
  SetupMenus();
  SetupSubMenus();
}

}  // namespace

int Run() {
  return RunMenus(Setup, ActOnChoice);
}

}  // namespace menuskel
