/*
 * Runs pop-up menus from a script of keys and mouse states and checks the choice, the cells drawn
 * and the cells blanked afterwards. A test queues its input first, because PopupMenu reads it in a
 * loop of its own and returns only when an entry is chosen. To look at an open pop-up, a test lets
 * the script run dry, which ends the call by an exception, and may then call the key handlers
 * itself. The painted desk serves as background, so any cell drawn or blanked outside the expected
 * area shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk_fixture.h"
#include "pulldown/console/keys.h"
#include "pulldown/console/mouse_driver.h"

namespace pulldown::testing {
namespace {

using console::keys::kDown;
using console::keys::kEnter;
using console::keys::kEsc;
using console::keys::kLeft;
using console::keys::kRight;
using console::keys::kUp;

// The pop-up the programs show most: entries at column 33 from row 12, 13 wide, 5 of a list
// of 7 shown; frame columns 32 to 46, rows 11 to 17.
constexpr int X = 33, Y = 12, W = 13, kShown = 5;
// A background has three bits, so colours used as one are masked with 7: light red, 12, highlights
// as red, 4.
constexpr int kHot = kLightRed, kText = kLightGrey, kBarFore = kWhite, kMenuBack = kBlue,
              kDeskBack = kGreen;
// Passed as arguments in the full edition only; elsewhere the pop-up takes the menu's colours.
constexpr int kItemFore = kBlue, kBoxBack = kCyan, kFrameFore = kWhite;

// Sets the colours, a list of seven entries and a fresh desk.
class PopupMenuTest : public DeskTest {
 protected:
  PopupMenuTest() {
    HotColor = kHot;
    TextFore = kText;
    BarFore = kBarFore;
    MenuBack = kMenuBack;
#if PULLDOWN_EDITION == PULLDOWN_FULL
    DeskBack = kDeskBack;
    PopupShadow = true;
#endif
    list_ = Obtain<PopupList>();
    // Five entries are shown by default, so F and G exist in the list but must not respond. B
    // occurs twice, as entries 2 and 4, to show which one a duplicate letter picks.
    const std::pair<Character, const char*> entries[] = {
        {'A', "lpha"}, {'B', "ravo"},   {'3', " three"}, {'B', "eta"},
        {'E', "cho"},  {'F', "oxtrot"}, {'G', "olf"}};
    int k = 1;
    for (const auto& [hot, text] : entries) {
      list_->HotKeys[k] = hot;
      list_->Items[k] = text;
      ++k;
    }
    PaintDesk();
  }
  ~PopupMenuTest() override {
    Release(list_);
  }

  void Popup(int count = kShown, int x = X, int y = Y) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    PopupMenu(static_cast<Integer>(x), static_cast<Integer>(y), W, static_cast<Integer>(count),
              kItemFore, kBoxBack, kFrameFore, list_);
#else
    PopupMenu(static_cast<Integer>(x), static_cast<Integer>(y), W, static_cast<Integer>(count),
              list_);
#endif
  }
  // Runs the pop-up until the script runs out, leaving it open on the screen.
  void PopupLeftOpen(int count = kShown) {
    // The exception leaves the key loop before the pop-up is erased, so the handlers still find it
    // open.
    EXPECT_THROW(Popup(count), console::ScriptExhausted);
  }
  // Returns the highlighted entry, 0 for none and -1 for more than one, so a highlight that was
  // not removed fails the comparison. It looks at the first cell of each entry, at the standard
  // place only.
  int Highlighted(int count = kShown) {
    int found = 0;
    for (int k = 1; k <= count; ++k) {
      if (AttributeAt(X, Y + k - 1) == HighlightAttr()) found = found == 0 ? k : -1;
    }
    return found;
  }

  // Only the full edition's own entry drawing knows monochrome displays.
  static std::uint8_t HighlightAttr() {
    return Attr(0, kFull && !IsColorDisplay() ? 7 : kHot & 7);
  }

  // The cells ErasePopup blanks for the standard pop-up.
  static bool InErasedArea(int column, int row, int count = kShown) {
    // Without shadow handling the area is the frame itself: rows 11 to 17, columns 32 to 46. In
    // the full edition it is larger than what was drawn: row 11 reaches column 48, rows 12 to 17
    // reach column 50, two past the shadow, and row 18 runs from 33 to 48.
    if (!kFull) return row >= Y - 1 && row <= Y + count && column >= X - 1 && column <= X + W;
    if (row == Y - 1) return column >= X - 1 && column <= X + W + 2;
    if (row >= Y && row <= Y + count) return column >= X - 1 && column <= X + W + 4;
    if (row == Y + count + 1) return column >= X && column <= X + W + 2;
    return false;
  }
  static std::uint8_t ErasedAttr() {
    return kFull ? Attr(kText, kDeskBack) : Attr(kBarFore, 0);
  }

  // Goes through all 2000 cells: inside the area blanks in the erase colour, elsewhere the
  // untouched desk. Only the first five wrong cells are reported.
  void ExpectErased(int count = kShown) {
    int wrong = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool ok =
            InErasedArea(column, row, count)
                ? GlyphAt(column, row) == ' ' && AttributeAt(column, row) == ErasedAttr()
                : ShowsDesk(column, row);
        if (!ok && ++wrong <= 5) ADD_FAILURE() << "cell " << column << "," << row;
      }
    }
  }

  PopupList* list_ = nullptr;
};

// A hot letter chooses at once, without Enter. For the entries past Count, F and G are ignored,
// the first Up wraps from 1 to 5, the second reaches 4, and Enter takes it.
TEST_F(PopupMenuTest, KeysChooseAnEntry) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    int choice;
  };
  auto key = [](std::uint8_t code) { return console::KeyEvent{false, code}; };
  auto ext = [](std::uint8_t code) { return console::KeyEvent{true, code}; };
  const Case cases[] = {
      {"Enter", {key(kEnter)}, 1},
      {"Down", {ext(kDown), key(kEnter)}, 2},
      {"Up wraps to the last", {ext(kUp), key(kEnter)}, 5},
      {"Down wraps to the first", {ext(kUp), ext(kDown), key(kEnter)}, 1},
      {"five Downs", {ext(kDown), ext(kDown), ext(kDown), ext(kDown), ext(kDown), key(kEnter)}, 1},
      {"lower-case hot letter", {key('a')}, 1},
      {"upper-case hot letter", {key('E')}, 5},
      {"digit", {key('3')}, 3},
      {"duplicate hot letter: the later", {key('b')}, 4},
      {"hot letter ignores the highlight", {ext(kDown), key('e')}, 5},
      {"entries past Count", {key('f'), key('G'), ext(kUp), ext(kUp), key(kEnter)}, 4},
      {"ignored keys",
       {key(kEsc), key(' '), ext(kLeft), ext(kRight), key('z'), ext(kDown), key(kEnter)},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left a blanked area, which would otherwise count as damage to the desk.
    PaintDesk();
    for (const auto& k : c.keys) {
      if (k.extended)
        Script().Extended(k.code);
      else
        Script().Key(k.code);
    }
    // Cleared so that a choice left by the previous case cannot pass for this one.
    PopChoice = 0;
    console::SetFocus(5, 2);  // a title, say
    Popup();
    EXPECT_EQ(PopChoice, c.choice);
    EXPECT_EQ(PopupSelected, c.choice);
    EXPECT_FALSE(PopupDone);
    // No key may be left over, so the choice fell on the last key and not on an earlier one.
    EXPECT_TRUE(Script().ScriptEmpty());
    EXPECT_EQ(LastKey, c.keys.back().extended ? 0 : c.keys.back().code);
    ExpectErased();
    EXPECT_EQ(Screen().FocusColumn(), 5) << "the focus goes back to what had it before";
    EXPECT_EQ(Screen().FocusRow(), 2);
  }
}

// The highlight goes 1, 2, 3 and back to 2, which lies in row 13.
TEST_F(PopupMenuTest, TheFocusFollowsTheHighlight) {
  Script().Extended(kDown);
  Script().Extended(kDown);
  Script().Extended(kUp);
  PopupLeftOpen();
  EXPECT_EQ(Highlighted(), 2);
  EXPECT_EQ(Screen().FocusColumn(), X);
  EXPECT_EQ(Screen().FocusRow(), Y + 1);
}

TEST_F(PopupMenuTest, OpenPopUpShowsFrameEntriesAndHighlight) {
  PopupLeftOpen();
  ExpectGolden(std::string("popup_open_") + (kFull ? "full" : kStandard ? "standard" : "basic"));
  const std::uint8_t frame = kFull ? Attr(kFrameFore, kBoxBack) : Attr(kBarFore, kMenuBack);
  // The frame is 15 cells wide: two corners and 13 line cells, one for each column of entry text.
  EXPECT_EQ(Row(11, 32, 46), "\xDA" + std::string(13, '\xC4') + "\xBF");
  EXPECT_EQ(Row(17, 32, 46), "\xC0" + std::string(13, '\xC4') + "\xD9");
  EXPECT_EQ(AttributeAt(32, 11), frame);
  EXPECT_EQ(AttributeAt(46, 14), frame);
  EXPECT_EQ(Row(12, 33, 45), "Alpha        ");
  EXPECT_EQ(Row(16, 33, 45), "Echo         ");
  EXPECT_EQ(AttributeAt(33, 12), HighlightAttr());
  EXPECT_EQ(AttributeAt(45, 12), HighlightAttr());
  // Normal entries: the hot letter in HotColor, the text in the entry colour.
  const std::uint8_t back = kFull ? kBoxBack : kMenuBack;
  EXPECT_EQ(AttributeAt(33, 13), Attr(kHot, back));
  EXPECT_EQ(AttributeAt(34, 13), Attr(kFull ? kItemFore : kText, back));
  EXPECT_EQ(AttributeAt(45, 16), Attr(kFull ? kItemFore : kText, back));
  // The shadow (full edition): blanks on black.
  for (int row = Y; row <= Y + kShown + 1; ++row) {
    // The shadow is two columns wide and starts one row below the top of the frame, in row 12.
    for (int column : {47, 48}) {
      if (kFull) {
        EXPECT_EQ(AttributeAt(column, row), Attr(kFrameFore, 0)) << column << "," << row;
      } else {
        EXPECT_TRUE(ShowsDesk(column, row));
      }
    }
  }
  EXPECT_EQ(kFull ? AttributeAt(34, 18) : kDeskAttr, kFull ? Attr(kFrameFore, 0) : kDeskAttr);
  // The bottom shadow starts at column 34, two to the right of the frame's left edge.
  EXPECT_TRUE(ShowsDesk(33, 18));
  EXPECT_TRUE(ShowsDesk(49, 14));

  EXPECT_EQ(Highlighted(), 1);
  // The pop-up is still open, so the handler moves the highlight directly, wrapping from 1 to 5.
  PopupExtendedKey(kUp);
  EXPECT_EQ(Highlighted(), 5);
  PopupExtendedKey(kDown);
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_EQ(AttributeAt(33, 16), Attr(kHot, back));  // entry 5 drawn normally again
}

// With one entry both arrows wrap to the entry itself, and the frame closes in row 13.
TEST_F(PopupMenuTest, OneEntryStaysHighlightedUnderTheArrows) {
  Script().Extended(kUp).Extended(kDown);
  PopupLeftOpen(1);
  EXPECT_EQ(Highlighted(1), 1);
  EXPECT_EQ(Row(13, 32, 46), "\xC0" + std::string(13, '\xC4') + "\xD9");
  PopupKey(kEnter);
  EXPECT_EQ(PopupSelected, 1);
  ExpectErased(1);
}

// Counts outside 1 to 10 are held to that range: the record has ten entries.
TEST_F(PopupMenuTest, CountBeyondTheRecordShowsItsTenEntries) {
  // Gives entries 8 to 10 the hot keys 0, 1 and 2, so that all ten are filled.
  for (int k = 8; k <= 10; ++k) {
    list_->HotKeys[k] = static_cast<Character>('0' + k - 8);
    list_->Items[k] = "more";
  }
  // Up wraps from the first entry to the last, so the choice reveals how many entries there are:
  // 10 for a count of 12.
  Script().Extended(kUp).Key(kEnter);
  PaintDesk();
  Popup(12, X, 5);
  EXPECT_EQ(PopChoice, 10);
  Script().Key(kEnter);
  Popup(0, X, 5);
  EXPECT_EQ(PopChoice, 1);
}

// The program releases its list once the pop-up has returned; a stray key or click handed to the
// handlers afterwards must not reach the released record.
TEST_F(PopupMenuTest, HandlersAfterThePopUpReturnedReadNothing) {
  Script().Extended(kDown).Key(kEnter);
  Popup();
  ASSERT_EQ(PopChoice, 2);
  Release(list_);
  // 80 by 25 cells of two bytes each, glyph and attribute.
  const std::vector<std::uint8_t> before(Screen().Cells(), Screen().Cells() + 4000);
  PopupKey('A');
  PopupKey(kEnter);
  PopupExtendedKey(kDown);
  PopupExtendedKey(kUp);
#if PULLDOWN_HAS_MOUSE
  MouseRegs[1] = 3;
  MouseRegs[2] = 1;
  // A press at x 256, y 88, the first cell of entry 1, which would choose it if the pop-up were
  // open.
  MouseRegs[3] = (X - 1) * 8;
  MouseRegs[4] = (Y - 1) * 8;
  PopupMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
#endif
  EXPECT_FALSE(PopupDone);
  // Still the choice made before the release; entry 1 would mean that a handler had acted.
  EXPECT_EQ(PopupSelected, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(Screen().Cells(), Screen().Cells() + 4000), before);
}

#if PULLDOWN_HAS_MOUSE
class PopupMouseTest : public PopupMenuTest {
 protected:
  PopupMouseTest() {
    Script().SetMouseInstalled(true);
    // Raises the pointer level from -1 to 0, the level each case must end on.
    ShowMouse();
  }
};

TEST_F(PopupMouseTest, APressChoosesOnlyOnAnEntry) {
  struct Case {
    const char* what;
    int column, row;
    std::uint16_t buttons;
    int choice;  // with Enter pressed afterwards when the press chooses nothing
  };
  const Case cases[] = {
      {"entry 3", 35, 14, 1, 3},      {"entry 5, last cell", 45, 16, 1, 5},
      {"right button", 40, 13, 2, 2}, {"no button over entry 4", 35, 15, 0, 1},
      {"left frame", 32, 14, 1, 1},   {"right frame", 46, 14, 1, 1},
      {"bottom frame", 35, 17, 1, 1}, {"shadow", 47, 14, 1, 1},
      {"outside", 10, 5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintDesk();
    // The Enter behind the press ends the pop-up when the press misses, and then takes entry 1.
    Script().MouseAt(c.column, c.row, c.buttons).Key(kEnter);
    Popup();
    EXPECT_EQ(PopChoice, c.choice);
    // If the press chose, the Enter is still unread.
    const bool chosenByMouse = !Script().ScriptEmpty();
    EXPECT_EQ(chosenByMouse,
              c.row >= 12 && c.row <= 16 && c.column >= 33 && c.column <= 45 && c.buttons != 0);
    while (!Script().ScriptEmpty()) console::ReadKeyCode();
    ExpectErased();
    EXPECT_EQ(console::MousePointerLevel(), 0);
  }
}
#endif

TEST_F(PopupMenuTest, MonochromePopUps) {
  for (int mode : {7, 2}) {
    SCOPED_TRACE(mode);
    // The mode is set before the desk is painted and the pop-up opened, so both see a monochrome
    // display.
    Script().SetTextMode(mode);
    CursorOn();
    PaintDesk();
    Script().Extended(kDown);
    PopupLeftOpen();
    if (kFull) {
      // The full edition drops the colours it was given: the frame is bright white on black and
      // the inside light grey on black.
      EXPECT_EQ(AttributeAt(32, 11), 0x0F);
      EXPECT_EQ(AttributeAt(40, 14), 0x07);
      EXPECT_EQ(AttributeAt(33, 12), Attr(kHot, 0));  // entry 1 drawn normally again
      EXPECT_EQ(AttributeAt(34, 12), Attr(kLightGrey, kBlack));
      EXPECT_EQ(AttributeAt(33, 13), Attr(kBlack, kLightGrey));
      EXPECT_FALSE(Screen().CursorVisible());
    } else {
      EXPECT_EQ(AttributeAt(32, 11), Attr(kBarFore, kMenuBack));
      EXPECT_EQ(AttributeAt(33, 13), Attr(0, kHot & 7));
      EXPECT_TRUE(Screen().CursorVisible());
    }
    EXPECT_EQ(Highlighted(), 2);
    PopupKey(kEnter);
    EXPECT_EQ(PopupSelected, 2);
    // The erase keeps its usual colours in these modes too.
    ExpectErased();
  }
}

TEST_F(PopupMenuTest, ColoursAfterThePopUp) {
  Script().Key(kEnter);
  Popup();
  // The colours the pop-up leaves set for whatever the program writes next.
  EXPECT_EQ(Screen().CurrentAttribute(), kFull ? Attr(kText, kMenuBack) : Attr(kBarFore, 0));
}

#if PULLDOWN_EDITION == PULLDOWN_FULL
TEST_F(PopupMenuTest, WithoutShadowTheSameAreaIsBlanked) {
  PopupShadow = false;
  PopupLeftOpen();
  // Both cells belong to the shadow, which is now absent, yet they lie in the area blanked when
  // the entry is chosen.
  EXPECT_TRUE(ShowsDesk(47, 14));
  EXPECT_TRUE(ShowsDesk(40, 18));
  PopupKey('e');
  ExpectErased();
}
#endif

}  // namespace
}  // namespace pulldown::testing
