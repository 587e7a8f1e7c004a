/*
 * Plays scripted keys into ShowDirectory inside a temporary directory and reads the result back
 * from the screen cells. Run queues the mask and the keys; when they run out, ScriptExhausted
 * leaves the dialogue at its wait, with the page still on the screen for Page, SlotText and
 * PromptShown to read. A test that runs the dialogue more than once calls Restart in between,
 * since an abandoned run gives nothing back. The current directory is shared by the whole process,
 * so the fixture saves it and returns to it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desk_fixture.h"
#include "pulldown/console/keys.h"
#include "pulldown/console/mouse_driver.h"

namespace pulldown::testing {
namespace {

namespace fs = std::filesystem;
using console::keys::kDown;
using console::keys::kEnter;
using console::keys::kEsc;
using console::keys::kHome;
using console::keys::kPageUp;
using console::keys::kUp;

// Screen cells of the listing: slots at columns 13, 34 and 54, rows 7 to 19, the prompt at
// (13, 21).
constexpr int kSlotColumn[] = {13, 34, 54};
// The text has 22 characters and so fills columns 13 to 34 of row 21, the span PromptShown
// compares.
constexpr std::string_view kContinue = "Hit Return to continue";

// Runs the dialogue in a directory the test makes and leaves as it found it.
class DirectoryViewerTest : public DeskTest {
 protected:
  DirectoryViewerTest() {
    // These two colours make up the attribute that the last test expects to be current once the
    // dialogue has returned.
    BarFore = kYellow;
    MenuBack = kMagenta;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            (std::string("pulldown-viewer-") + test->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The old directory must be noted before the change, or the destructor would have no place to
    // return to.
    previous_ = fs::current_path();
    fs::current_path(root_);
    PaintDesk();
  }
  ~DirectoryViewerTest() override {
    // Leaving comes before removing, because some systems refuse to delete a directory that is in
    // use as the current one.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // A name in UTF-8, as the directory search gives names on every system.
  static void MakeUtf8File(const std::string& name) {
    // A path built from char8_t text is read as UTF-8 on each platform, whereas plain char would
    // be taken in the system's own narrow encoding.
    std::ofstream(fs::path(std::u8string(name.begin(), name.end()))) << "x";
  }
  static void MakeFile(const fs::path& path) { std::ofstream(path) << "x"; }
  // Files n001.txt, n002.txt ... in the given directory.
  static void MakeNumbered(int count, const fs::path& directory = ".") {
    fs::create_directories(directory);
    for (int i = 1; i <= count; ++i) MakeFile(directory / Numbered(i));
  }
  static std::string Numbered(int i) {
    char name[16];
    // Three padded digits keep name order equal to number order for the counts used here, up to
    // 250.
    std::snprintf(name, sizeof name, "n%03d.txt", i);
    return name;
  }

  // Types the mask and then the keys; true when the dialogue returned, false when it was left
  // waiting for a key the script does not have.
  bool Run(std::string_view typed, const std::vector<console::KeyEvent>& keys = {}) {
    // The Enter that accepts the mask is added here, so the keys passed in begin at the listing's
    // first pause.
    Script().Text(typed).Key(kEnter);
    for (const auto& key : keys) {
      if (key.extended) {
        Script().Extended(key.code);
      } else {
        Script().Key(key.code);
      }
    }
    // A false result is the normal way to look at a page: the exception ends the call but leaves
    // the cells as they were at the wait.
    try {
      ShowDirectory();
      return true;
    } catch (const console::ScriptExhausted&) {
      return false;
    }
  }
  static console::KeyEvent Key(std::uint8_t code) { return {false, code}; }
  static console::KeyEvent Ext(std::uint8_t code) { return {true, code}; }

  // The cells of one slot as written: the name's glyphs, up to the next slot.
  std::string SlotText(int index) {
    // Names run across and then down: index 4 is the middle slot of row 8, and index 38 the last
    // slot of row 19.
    const int slot = index % 3, row = 7 + (index % 39) / 3;
    const int last = slot == 2 ? 70 : kSlotColumn[slot + 1] - 1;
    std::string text = Row(row, kSlotColumn[slot], last);
    // For a slot of blanks the search gives npos, and adding 1 wraps it to 0, so the result is an
    // empty string, which Page takes as the end of the list.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The names shown on the page, in listing order, up to the first empty slot.
  std::vector<std::string> Page() {
    std::vector<std::string> names;
    for (int index = 0; index < 39; ++index) {
      std::string text = SlotText(index);
      if (text.empty()) break;
      names.push_back(text);
    }
    return names;
  }
  // Rows 6 to 21 and columns 10 to 70 are the area inside the frame. The prompt's cells are exempt
  // by position only, so its text needs the separate check in PromptShown.
  bool InsideBlankExceptPrompt() {
    for (int row = 6; row <= 21; ++row) {
      for (int column = 10; column <= 70; ++column) {
        const bool prompt = row == 21 && column >= 13 && column < 13 + int(kContinue.size());
        if (!prompt && GlyphAt(column, row) != ' ') return false;
      }
    }
    return true;
  }
  bool PromptShown() { return Row(21, 13, 34) == kContinue; }
  static std::vector<std::string> Range(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(Numbered(i));
    return names;
  }
  // Pairs each path with its size, 0 for anything but a regular file, so comparing two listings
  // reveals a file added, removed or changed in length.
  std::vector<std::string> DiskListing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      names.push_back(entry.path().string() + ":" +
                      std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    std::sort(names.begin(), names.end());
    return names;
  }

  // Brings the library, the window and the desk back to a known start, so that a page left by an
  // earlier run cannot satisfy the checks of the next.
  void Restart() {
    InitialiseLibrary();
    console::SetWindow(1, 1, 80, 25);
    PaintDesk();
  }

  fs::path root_, previous_;
};

TEST_F(DirectoryViewerTest, TheMaskIsTypedInThePromptWindow) {
  Script().Text("*.t");
  // No Enter is scripted, so the keys run out while the mask is being edited and the prompt window
  // stays open to be examined.
  EXPECT_THROW(ShowDirectory(), console::ScriptExhausted);
  ExpectGolden("directory_mask_prompt");
  EXPECT_EQ(Row(9, 28, 56), " Enter Mask  {Default = *.*} ");
  EXPECT_EQ(Row(11, 27, 29), "*.t");
  EXPECT_EQ(AttributeAt(27, 11), Attr(kBlack, kCyan));
  // Three characters typed from column 27 put the cursor in column 30.
  EXPECT_EQ(Screen().CursorColumn(), 30);
  EXPECT_EQ(Screen().CursorRow(), 11);
  EXPECT_TRUE(Screen().CursorVisible());
}

TEST_F(DirectoryViewerTest, EnterAtThePromptListsEverythingUnderStarDotStar) {
  MakeFile("readme.txt");
  MakeFile("MAKEFILE");
  fs::create_directory("src");
  EXPECT_FALSE(Run(""));
  ExpectGolden("directory_listing");
  EXPECT_EQ(Row(5, 31, 48), " Directory of *.* ");
  EXPECT_EQ(AttributeAt(31, 5), Attr(kRed, kLightGrey));
  EXPECT_EQ(AttributeAt(48, 5), Attr(kRed, kLightGrey));
  EXPECT_EQ(GlyphAt(30, 5), 196);
  EXPECT_EQ(GlyphAt(49, 5), 196);
  // Subdirectories, their own . and .. included, stand among the files without a mark.
  EXPECT_EQ(Page(), (std::vector<std::string>{".", "..", "MAKEFILE", "readme.txt", "src"}));
  // MAKEFILE is the third entry after the two dot entries, so it stands in the third slot of the
  // first row.
  EXPECT_EQ(Row(7, 54, 61), "MAKEFILE");
  EXPECT_EQ(AttributeAt(13, 7), Attr(kBlue, kLightGrey));
  EXPECT_TRUE(PromptShown());
  EXPECT_FALSE(Screen().CursorVisible());
}

TEST_F(DirectoryViewerTest, PagesOfThirtyNineNames) {
  struct Case {
    int files;
    std::vector<std::vector<std::string>> pages;  // as shown at each pause and at the end
  };
  // A full page always pauses, even when no name follows: 39 files give a second page that is
  // empty. Of 100 files the pages take 39, 39 and 22, and with 150 files the pages are the same.
  const Case cases[] = {
      {39, {Range(1, 39), {}}},
      {40, {Range(1, 39), Range(40, 40)}},
      {100, {Range(1, 39), Range(40, 78), Range(79, 100)}},
      {150, {Range(1, 39), Range(40, 78), Range(79, 100)}},  // the list keeps 100 names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    fs::remove_all("list");
    MakeNumbered(c.files, "list");
    for (std::size_t enters = 0; enters < c.pages.size(); ++enters) {
      SCOPED_TRACE(enters);
      Restart();
      EXPECT_FALSE(Run("list/*.txt", std::vector<console::KeyEvent>(enters, Key(kEnter))));
      EXPECT_EQ(Page(), c.pages[enters]);
      EXPECT_TRUE(PromptShown());
      if (c.pages[enters].empty()) {
        EXPECT_TRUE(InsideBlankExceptPrompt());
      }
    }
    Restart();
    // It takes one Enter for each page, the last one included, to end the dialogue: two for 39
    // files, three for 100.
    EXPECT_TRUE(Run("list/*.txt", std::vector<console::KeyEvent>(c.pages.size(), Key(kEnter))));
  }
}

TEST_F(DirectoryViewerTest, ManyNamesListAsTheFirstHundredAloneDo) {
  // 250 names made in shuffled order; beside them a directory of only the 98 first, which with
  // . and .. are the hundred listed.
  std::vector<int> order;
  // Multiplying by 7 modulo 250 visits each number from 1 to 250 once, out of order: 1 gives 8,
  // and 36 gives 3.
  for (int i = 1; i <= 250; ++i) order.push_back(i * 7 % 250 + 1);
  fs::create_directories("all");
  for (int i : order) MakeFile(fs::path("all") / Numbered(i));
  MakeNumbered(98, "first");
  for (int enters = 0; enters < 3; ++enters) {
    SCOPED_TRACE(enters);
    std::string screens[2];
    for (int which = 0; which < 2; ++which) {
      Restart();
      // Each directory is entered and listed with the default mask, so both titles read the same
      // and the whole screens can be compared.
      fs::current_path(root_ / (which == 0 ? "all" : "first"));
      EXPECT_FALSE(Run("", std::vector<console::KeyEvent>(enters, Key(kEnter))));
      screens[which] = ToGolden(Screen());
      fs::current_path(root_);
    }
    EXPECT_EQ(DescribeDifference(screens[1], screens[0]), "");
  }
}

TEST_F(DirectoryViewerTest, FortiethNameStandsAloneOnThePage) {
  MakeNumbered(40);
  EXPECT_FALSE(Run("*.txt", {Key(kEnter)}));
  EXPECT_EQ(Row(7, 13, 20), "n040.txt");
  // These cells held the second and third names of the first page, so blanks show that the old
  // page was cleared before the new one was drawn.
  EXPECT_EQ(Row(7, 21, 70), std::string(50, ' '));
  EXPECT_EQ(Row(8, 10, 70), std::string(61, ' '));
}

TEST_F(DirectoryViewerTest, KeysAtTheEndPrompt) {
  MakeNumbered(40);
  struct Case {
    console::KeyEvent key;
    bool restarts;
  };
  // Home, Up and PageUp have the extended codes 71, 72 and 73, which are also the character codes
  // of G, H and I. The capitals therefore act like those keys, while the small letters do not. A
  // key that does not restart leaves the page and the prompt as they were.
  const Case cases[] = {
      {Key('G'), true},  {Key('H'), true},     {Key('I'), true},    {Ext(kHome), true},
      {Ext(kUp), true},  {Ext(kPageUp), true}, {Key('g'), false},   {Key('h'), false},
      {Key('i'), false}, {Key(kEsc), false},   {Ext(kDown), false}, {Key(' '), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key.extended) + "/" + std::to_string(c.key.code));
    Restart();
    EXPECT_FALSE(Run("*.txt", {Key(kEnter), c.key}));
    EXPECT_EQ(Page(), c.restarts ? Range(1, 39) : Range(40, 40));
    EXPECT_TRUE(PromptShown());
  }
  // A restart lists with the same pauses, and Enter then ends the dialogue.
  Restart();
  // The first Enter turns to the second page, G starts the listing over, the next Enter turns the
  // page again and the last one ends the dialogue.
  EXPECT_TRUE(Run("*.txt", {Key(kEnter), Key('G'), Key(kEnter), Key(kEnter)}));
  EXPECT_EQ(LastKey, kEnter);
}

TEST_F(DirectoryViewerTest, APageWaitsForEnterOnly) {
  MakeNumbered(40);
  const std::vector<console::KeyEvent> others = {Key('x'), Key(kEsc), Ext(kUp), Ext(kDown),
                                                 Key('G')};
  EXPECT_FALSE(Run("*.txt", others));
  EXPECT_EQ(Page(), Range(1, 39));
  // The last key read is G, so the keys were consumed and ignored at this pause, although G
  // restarts the listing at the end prompt.
  EXPECT_EQ(LastKey, 'G');
  Restart();
  std::vector<console::KeyEvent> thenEnter = others;
  thenEnter.push_back(Key(kEnter));
  EXPECT_FALSE(Run("*.txt", thenEnter));
  EXPECT_EQ(Page(), Range(40, 40));
}

TEST_F(DirectoryViewerTest, AMaskWithAPathSearchesThereAndTitlesAsTyped) {
  MakeNumbered(3, "sub");
  MakeFile("top.txt");
  EXPECT_FALSE(Run("sub/*.TXT"));
  EXPECT_EQ(Page(), Range(1, 3));
  // The title keeps the capitals as typed, although the files found end in small letters.
  EXPECT_EQ(Row(5, 28, 51), " Directory of sub/*.TXT ");
}

TEST_F(DirectoryViewerTest, ALongMaskLeavesTheListingUntitled) {
  // The title adds 15 characters to the mask. With 44 it is 59 long and starts in column 10; with
  // 45 it would be 60, and the plain frame line stays.
  for (int length : {44, 45}) {
    SCOPED_TRACE(length);
    Restart();
    EXPECT_FALSE(Run(std::string(static_cast<std::size_t>(length - 3), 'm') + "*.*"));
    EXPECT_EQ(Row(5, 10, 11), length == 44 ? " D" : "\xC4\xC4");
    EXPECT_EQ(GlyphAt(40, 5), length == 44 ? 'm' : 196);
  }
}

TEST_F(DirectoryViewerTest, NothingToListGivesAnEmptyListingAndChangesNothing) {
  MakeFile("top.txt");
  MakeNumbered(2, "sub");
  const std::vector<std::string> before = DiskListing();
  for (const char* mask : {"nothere/*.*", "top.txt/*", "sub/", "sub/*.none", "/nonexistent/x/*"}) {
    SCOPED_TRACE(mask);
    Restart();
    EXPECT_FALSE(Run(mask));
    EXPECT_TRUE(Page().empty());
    EXPECT_TRUE(InsideBlankExceptPrompt());
    EXPECT_TRUE(PromptShown());
    Restart();
    // An empty listing has no page to turn, so a single Enter ends the dialogue.
    EXPECT_TRUE(Run(mask, {Key(kEnter)}));
  }
  EXPECT_EQ(DiskListing(), before);
}

TEST_F(DirectoryViewerTest, LongNamesAreCutInsideTheirSlot) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const std::string cut(1, '\xAF');
  // A name that fits exactly is shown whole. A longer one gives its last cell to the mark: 21
  // characters in the first slot become 19 and the mark, and 17 in the third become 15 and the
  // mark. The numbers after L fix the order, and with it the slot each name lands in.
  const Case cases[] = {
      {"L1" + std::string(18, 'a'), "L1" + std::string(18, 'a')},        // slot 1 holds 20
      {"L2" + std::string(58, 'b'), "L2" + std::string(16, 'b') + cut},  // slot 2 holds 19
      {"L3" + std::string(14, 'c'), "L3" + std::string(14, 'c')},        // slot 3 holds 16
      {"L4" + std::string(19, 'd'), "L4" + std::string(17, 'd') + cut},
      {"L5" + std::string(17, 'e'), "L5" + std::string(17, 'e')},
      {"L6" + std::string(15, 'f'), "L6" + std::string(13, 'f') + cut},
      {"L7" + std::string(58, 'g'), "L7" + std::string(17, 'g') + cut},
  };
  fs::create_directory("long");
  for (const Case& c : cases) MakeFile(fs::path("long") / c.name);
  EXPECT_FALSE(Run("long/L*"));
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.shown);
  EXPECT_EQ(Page(), expected);
  for (int row : {7, 8, 9}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(GlyphAt(33, row), ' ');  // a blank before each slot and the frame
    EXPECT_EQ(GlyphAt(53, row), ' ');
    EXPECT_EQ(GlyphAt(70, row), ' ');
    EXPECT_EQ(GlyphAt(71, row), 179);
    EXPECT_EQ(AttributeAt(71, row), Attr(kBlack, kLightGrey));
  }
}

TEST_F(DirectoryViewerTest, ControlCharactersInANameAreShownAsGlyphs) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows' file names hold no control characters";
#endif
  fs::create_directory("ctl");
  MakeFile("ctl/x\x1b[31my\nz.txt");
  MakeFile("ctl/y.txt");
  EXPECT_FALSE(Run("ctl/*.txt"));
  // The escape and the line feed each take one cell as they are, so the sequence changes no colour
  // and the second name still starts in its own slot.
  EXPECT_EQ(Page(), (std::vector<std::string>{"x\x1b[31my\nz.txt", "y.txt"}));
  EXPECT_EQ(Row(8, 10, 70), std::string(61, ' '));  // the line feed moved nothing
  EXPECT_EQ(AttributeAt(14, 7), Attr(kBlue, kLightGrey));
}

TEST_F(DirectoryViewerTest, Utf8NamesShowTheirCodePage437Glyphs) {
#ifdef _WIN32
  MakeUtf8File(
      "caf\xC3\xA9 \xCE\xA3 \xD0\x96 \xC4\x85.txt");  // é Σ Ж and ą, which code page 437 lacks
#else
  MakeUtf8File("caf\xC3\xA9 \xCE\xA3 \xD0\x96 \xFF.txt");  // é Σ Ж and a byte that is not UTF-8
#endif
  MakeUtf8File("\xF0\x9F\x98\x80.txt");  // an emoji
  EXPECT_FALSE(Run("*.txt"));
  // Each character becomes one cell: the accented e is 82 and the sigma E4, both in hexadecimal,
  // and what has no glyph becomes a question mark. The four bytes of the emoji give one mark, not
  // four.
  EXPECT_EQ(Page(), (std::vector<std::string>{"caf\x82 \xE4 ? ?.txt", "?.txt"}));
  // A mask typed with a code page 437 letter finds the name the file system spells in UTF-8.
  Restart();
  EXPECT_FALSE(Run("caf\x82*"));
  EXPECT_EQ(Page(), (std::vector<std::string>{"caf\x82 \xE4 ? ?.txt"}));
}

TEST_F(DirectoryViewerTest, ReturnsTheScreenAndTheMousePointer) {
  MakeNumbered(2);
  Script().SetMouseInstalled(true);
  ShowMouse();
  const std::string desk = Snapshot();
  EXPECT_FALSE(Run("", {}));
  EXPECT_EQ(console::MousePointerLevel(), -1);  // hidden while the dialogue runs

  Restart();
  // Restart has initialised the library again, so the pointer must be shown once more to bring its
  // level to 0 before the run.
  ShowMouse();
  EXPECT_TRUE(Run("", {Key(kEnter)}));
  EXPECT_EQ(console::MousePointerLevel(), 0);
  // The snapshot comes from before the first run, but PaintDesk writes the same cells each time,
  // so it also holds for the desk painted by Restart.
  EXPECT_TRUE(Shows(desk));
  EXPECT_EQ(Screen().Window(), (console::Rect{1, 1, 80, 25}));
  EXPECT_EQ(Screen().CurrentAttribute(), Attr(kYellow, kMagenta));
  EXPECT_FALSE(Screen().CursorVisible());
  EXPECT_EQ(SaveLevel, 0);
  EXPECT_EQ(LastKey, kEnter);
}

}  // namespace
}  // namespace pulldown::testing
