// menudemo: the full edition's demonstration. A banner, four titles with their pull-downs,
// pop-up lists in many colours, a result window for every choice, and the directory viewer.

#include "menudemo/menudemo.h"

#include "common/popup_lists.h"
#include "console/console.h"
#include "pulldown/operations.h"

namespace menudemo {
namespace {

using namespace pulldown;
using demos::BuildPopup1;
using demos::BuildPopup2;
using demos::BuildPopup3;
using demos::BuildPopup4;
using demos::BuildPopup5;

Boolean ReturnChosen;

void SetupMenus() {
  SelectBack = 12;
  HotColor = 15;
  TextFore = 1;
  BarFore = 7;
  MenuBack = 3;
  TitleColor = 4;
  TitleBack = 7;
  DeskBack = 1;
  FrameColor = 0;
  BannerFore = 0;
  BannerBack = 7;
  MenuCount = 4;
  TitleHotKeys[1] = 'E';
  TitleHotKeys[2] = 'D';
  TitleHotKeys[3] = 'G';
  TitleHotKeys[4] = 'P';
  TitleTexts[1] = "dit";
  TitleTexts[2] = "isk";
  TitleTexts[3] = "raph";
  TitleTexts[4] = "ortfolio";
  TitleColumns[1] = 10;
  TitleColumns[2] = 25;
  TitleColumns[3] = 42;
  TitleColumns[4] = 58;
  ProgramTitle = "Pulldown Menu Demo";
  BannerAlign = 'c';
  PulldownShadow = true;
  PopupShadow = true;
}

SubMenu& NewSubMenu(int title, Integer count, Integer width) {
  SubMenus[title] = Obtain<SubMenu>();
  SubMenu& menu = *SubMenus[title];
  menu.Count = count;
  menu.Width = width;
  return menu;
}

// The records stay allocated for the whole run.
void SetupSubMenus() {
  SubMenu& edit = NewSubMenu(1, 3, 8);
  edit.HotKeys[1] = '1';
  edit.HotKeys[2] = '2';
  edit.HotKeys[3] = '3';
  edit.Items[1] = " Item 1";
  edit.Items[2] = " Item 2";
  edit.Items[3] = " Item 3";

  SubMenu& disk = NewSubMenu(2, 3, 9);
  disk.HotKeys[1] = 'D';
  disk.HotKeys[2] = 'B';
  disk.HotKeys[3] = 'Q';
  disk.Items[1] = "irectory";
  disk.Items[2] = " Item 2";
  disk.Items[3] = "uit";

  SubMenu& graph = NewSubMenu(3, 3, 20);
  graph.HotKeys[1] = 'P';
  graph.HotKeys[2] = 'G';
  graph.HotKeys[3] = 'C';
  graph.Items[1] = "lot a single file";
  graph.Items[2] = "raph multiple files";
  graph.Items[3] = "ompare two files";

  SubMenu& portfolio = NewSubMenu(4, 2, 16);
  portfolio.HotKeys[1] = 'E';
  portfolio.HotKeys[2] = 'P';
  portfolio.Items[1] = "dit Portfolio";
  portfolio.Items[2] = "ortfolio Report";
}

void WaitForEnter() {
  do {
    LastKey = console::ReadKeyCode();
  } while (LastKey != 13);
}

// Reports the title, entry and pop-up entry chosen, and waits for Enter.
void ShowResult(Integer WinFore, Integer WinBack, Integer FrameFore, Integer TitleFore) {
  if (MousePresent()) HideMouse();
  OpenWindow(15, 9, 65, 20, WinFore, WinBack, FrameFore, TitleFore, 'C', "Result", 1);
  console::MoveCursor(5, 2);
  console::WriteText("You selected Pulldown Menu ");
  console::WriteNumber(CurMenu);
  console::MoveCursor(5, 4);
  console::WriteText("Sub Menu Entry Number ");
  console::WriteNumber(SubChoice);
  console::MoveCursor(5, 6);
  console::WriteText("You then selected PopUp Menu Entry Number ");
  console::WriteNumber(PopChoice);
  console::NewLine();
  console::MoveCursor(15, 11);
  console::WriteText("Hit Enter to continue ...");
  console::NewLine();
  WaitForEnter();
  CloseWindow();
  if (MousePresent()) ShowMouse();
}

// The usual pop-up: entries at column 33 from row 12, 13 wide, 5 shown.
void ShowPopup(int list, Integer ItemFore, Integer BoxBack, Integer FrameFore) {
  PopupMenu(33, 12, 13, 5, ItemFore, BoxBack, FrameFore, PopupLists[list]);
}

// Entries 1 and 2 report the choice and bring the pop-up back; entry 3 returns to the menu.
void RepeatingPopup() {
  ReturnChosen = false;
  do {
    BuildPopup2();
    PopupMenu(28, 12, 25, 3, 0, 2, 15, PopupLists[2]);
    if (PopChoice == 3) ReturnChosen = true;
    if (!ReturnChosen) ShowResult(15, 4, 0, 15);
    Release(PopupLists[2]);
  } while (!ReturnChosen);
}

void ActOnChoice() {
  switch (CurMenu) {
    case 1:
      switch (SubChoice) {
        case 1:
          BuildPopup1();
          ShowPopup(1, 0, 4, 0);
          ShowResult(0, 2, 15, 15);
          Release(PopupLists[1]);
          break;
        case 2:
          RepeatingPopup();
          break;
        case 3:
          BuildPopup3();
          ShowPopup(3, 15, 5, 0);
          ShowResult(15, 3, 0, 14);
          Release(PopupLists[3]);
          break;
      }
      break;
    case 2:
      switch (SubChoice) {
        case 1:
          ShowDirectory();
          break;
        case 2:
          BuildPopup5();
          ShowPopup(5, 0, 2, 15);
          ShowResult(15, 3, 0, 14);
          Release(PopupLists[5]);
          break;
        case 3:
          QuitRequested = true;
          if (MousePresent()) HideMouse();
          break;
      }
      break;
    case 3:
      switch (SubChoice) {
        case 1:
          BuildPopup1();
          ShowPopup(1, 15, 5, 0);
          ShowResult(15, 4, 0, 15);
          Release(PopupLists[1]);
          break;
        case 2:
          BuildPopup1();
          ShowPopup(1, 15, 4, 14);
          ShowResult(0, 2, 15, 15);
          Release(PopupLists[1]);
          break;
        case 3:
          BuildPopup3();
          ShowPopup(3, 0, 5, 0);
          ShowResult(0, 3, 15, 15);
          Release(PopupLists[3]);
          break;
      }
      break;
    case 4:
      switch (SubChoice) {
        case 1:
          BuildPopup4();
          ShowPopup(4, 15, 2, 0);
          ShowResult(1, 7, 1, 14);
          Release(PopupLists[4]);
          break;
        case 2:
          BuildPopup5();
          ShowPopup(5, 1, 7, 1);
          ShowResult(15, 4, 0, 15);
          Release(PopupLists[5]);
          break;
      }
      break;
  }
}

// One pass of the main loop's input step: a key if one is waiting, else the mouse.
void HandleInput() {
  if (console::KeyWaiting()) {
    LastKey = console::ReadKeyCode();
    if (LastKey != 0) {
      MenuKey(LastKey);
    } else {
      MenuExtendedKey(console::ReadKeyCode());
    }
  } else if (MousePresent()) {
    MouseRegs[1] = 3;
    MouseRegs[2] = 0;
    MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    if (MouseRegs[2] != 0 && !PulldownOpen) {
      MenuBarMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    } else {
      PulldownMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    }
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
    HandleInput();
    if (SelectionMade) {
      PulldownOpen = false;
      SelectionMade = false;
      console::SetForeground(7);
      console::SetBackground(0);
      ActOnChoice();
    }
    SelectionMade = false;
  } while (!QuitRequested);

  CursorOn();
  console::ClearWindow();
  return 0;
}

}  // namespace menudemo
