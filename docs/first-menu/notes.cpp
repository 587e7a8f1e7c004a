// A first menu on the full edition: a File box with three entries, a pop-up list of notes, a
// framed window that shows the note chosen, and a Help title without a box.

#include "notes.h"

#include <string>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

using namespace pulldown;
using namespace pulldown::console::colours;

namespace {

void SetupMenu() {
  SelectBack = kGreen;  // the highlighted title
  HotColor = kYellow;
  TextFore = kWhite;
  BarFore = kWhite;
  MenuBack = kBlue;
  TitleColor = kWhite;
  TitleBack = kBlue;
  DeskBack = kBlack;
  FrameColor = kLightGrey;
  BannerFore = kLightGrey;
  BannerBack = kBlack;
  PulldownShadow = true;
  PopupShadow = true;
  ProgramTitle = "Notes";
  BannerAlign = 'C';

  MenuCount = 2;
  TitleHotKeys[1] = 'F';
  TitleTexts[1] = "ile";
  TitleColumns[1] = 3;
  TitleHotKeys[2] = 'H';
  TitleTexts[2] = "elp";
  TitleColumns[2] = 10;

  SubMenu* file = Obtain<SubMenu>();
  file->Count = 3;
  file->Width = 6;
  file->HotKeys[1] = 'N';
  file->Items[1] = "ew";
  file->HotKeys[2] = 'O';
  file->Items[2] = "pen";
  file->HotKeys[3] = 'Q';
  file->Items[3] = "uit";
  SubMenus[1] = file;

  SubMenu* help = Obtain<SubMenu>();  // Count 0: choosing Help reports it at once
  help->Count = 0;
  help->Width = 1;
  SubMenus[2] = help;
}

void Say(std::string_view text) {
  console::SetForeground(kLightGrey);
  console::SetBackground(kBlack);
  console::MoveCursor(3, 12);
  console::ClearToLineEnd();
  console::WriteText(text);
}

constexpr std::string_view kNotes[] = {"Shopping", "Letters", "Ideas"};

// A pop-up list of the notes; the one chosen is shown in a framed window until Enter. The list
// lives in PopupLists, so a headless test that stops in the pop-up still releases it.
void OpenNote() {
  PopupList* list = PopupLists[1] = Obtain<PopupList>();
  for (int k = 1; k <= 3; ++k) {
    list->HotKeys[k] = static_cast<Character>('0' + k);
    list->Items[k] = " " + std::string(kNotes[k - 1]);
  }
  PopupMenu(20, 6, 11, 3, kWhite, kCyan, kWhite, list);
  Release(PopupLists[1]);

  OpenWindow(25, 9, 55, 14, kBlack, kLightGrey, kWhite, kWhite, 'C', "Note", 1);  // with a shadow
  console::MoveCursor(3, 2);
  console::WriteText(kNotes[PopChoice - 1]);
  console::MoveCursor(3, 4);
  console::WriteText("Hit Enter to continue");
  WaitForEnter();
  CloseWindow();
}

void ActOnChoice() {
  if (CurMenu == 1 && SubChoice == 1) Say("A new note would start here.");
  if (CurMenu == 1 && SubChoice == 2) OpenNote();
  if (CurMenu == 1 && SubChoice == 3) QuitRequested = true;
  if (CurMenu == 2) Say("Type F, then N, O or Q; or use the arrows, Enter and the mouse.");
}

}  // namespace

int RunNotes() {
  CursorOff();
  SetupMenu();
  DrawMenuBar();
  MouseInit();
  while (!QuitRequested) {
    HandleMenuInput();  // a key, else the mouse: one pass of input
    if (SelectionMade) {
      PulldownOpen = false;
      SelectionMade = false;
      ActOnChoice();
    }
  }
  if (MousePresent()) HideMouse();
  CursorOn();
  console::SetForeground(kLightGrey);
  console::SetBackground(kBlack);
  console::ClearWindow();
  Release(SubMenus[1]);
  Release(SubMenus[2]);
  return 0;
}
