/*
 * Runs directory searches over a small tree made afresh for each test and compares the names
 * found, in order, with fixed lists. Search is the common path: FirstMatch starts, NextMatch
 * advances, and SearchError, read after each call, decides whether the state holds a name. The
 * order expected is by byte value, so capitals come before small letters.
 */
#include "pulldown/console/directory_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pulldown::console;

class DirectorySearchTest : public ::testing::Test {
 protected:
  DirectorySearchTest() {
    // The test's name in the path keeps the tests of this fixture apart, and clearing the path
    // first removes what an interrupted run may have left.
    root = fs::temp_directory_path() /
           ("pulldown-search-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Sub");
    fs::create_directories(root / "docs");
    // The names mix upper and lower case to test matching that ignores case, and .hidden is there
    // to be left out of each listing.
    for (const char* name : {"readme.TXT", "Notes.txt", "MAKEFILE", "data.csv", ".hidden",
                             "Sub/inner.txt", "a-name-of-exactly-forty-characters-long.x"}) {
      std::ofstream(root / name) << "x";
    }
  }
  ~DirectorySearchTest() override { fs::remove_all(root); }

  std::vector<std::string> Search(const std::string& mask, std::uint8_t attributes,
                                  std::size_t most = 100) {
    std::vector<std::string> names;
    SearchState state;
    FirstMatch(mask, attributes, state, most);
    // The error is checked before the name is read, so a search that fails at once gives an empty
    // list instead of a stale name.
    while (SearchError() == 0) {
      names.push_back(state.name);
      NextMatch(state);
    }
    return names;
  }
  std::string In(const std::string& mask) { return root.string() + "/" + mask; }

  fs::path root;
};

TEST_F(DirectorySearchTest, MasksMatchAsOnTheClassicConsole) {
  using V = std::vector<std::string>;
  // MAKEFILE has no dot, yet both *.* and makefile.* must find it: a final .* also matches a
  // missing extension. Sub and docs are absent because the attribute argument is 0.
  const std::pair<std::string, V> cases[] = {
      {"*.*", V{"MAKEFILE", "Notes.txt", "a-name-of-exactly-forty-characters-long.x", "data.csv",
                "readme.TXT"}},
      {"*", V{"MAKEFILE", "Notes.txt", "a-name-of-exactly-forty-characters-long.x", "data.csv",
              "readme.TXT"}},
      {"*.txt", V{"Notes.txt", "readme.TXT"}},
      {"NOTES.TXT", V{"Notes.txt"}},
      {"makefile.*", V{"MAKEFILE"}},
      {"?ata.*", V{"data.csv"}},
      {"*.c?v", V{"data.csv"}},
      {"nothing*", V{}},
  };
  for (const auto& [mask, expected] : cases) EXPECT_EQ(Search(In(mask), 0), expected) << mask;
}

TEST_F(DirectorySearchTest, TheDirectoryAttributeAddsSubdirectoriesAndDotEntries) {
  EXPECT_EQ(Search(In("*.*"), kDirectoryAttribute),
            (std::vector<std::string>{".", "..", "MAKEFILE", "Notes.txt", "Sub",
                                      "a-name-of-exactly-forty-characters-long.x", "data.csv",
                                      "docs", "readme.TXT"}));
  EXPECT_EQ(Search(In("s*"), kDirectoryAttribute), (std::vector<std::string>{"Sub"}));
}

TEST_F(DirectorySearchTest, APathBeforeTheNameIsSearchedThere) {
#ifndef _WIN32
  EXPECT_EQ(Search(In("sub/*.*"), 0), std::vector<std::string>{});  // names are case-sensitive
#endif
  EXPECT_EQ(Search(In("Sub/*.*"), 0), std::vector<std::string>{"inner.txt"});
  // The current directory belongs to the whole process, so it is put back before the fixture
  // removes the tree. The checks between use EXPECT, which lets the restoring line run even when
  // one fails.
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(Search("Sub/*.TXT", 0), std::vector<std::string>{"inner.txt"});
  EXPECT_EQ(Search("*.csv", 0), std::vector<std::string>{"data.csv"});
  fs::current_path(previous);
}

TEST_F(DirectorySearchTest, MissingUnreadableOrMalformedEndsTheSearchWithAnError) {
  for (const std::string& mask :
       {In("missing/*.*"), In("data.csv/*.*"), In("Sub/"), std::string("")}) {
    SearchState state;
    FirstMatch(mask, kDirectoryAttribute, state, 100);
    EXPECT_NE(SearchError(), 0) << mask;
  }
}

TEST_F(DirectorySearchTest, OnlyTheFirstNamesInNameOrderAreKeptWhateverTheDirectoryOrder) {
  // Made in shuffled order, so the directory's own order is not name order; a subdirectory and
  // a link to one among them.
  std::vector<std::string> files, all;
  // Since 7 and 250 share no factor, i * 7 % 250 takes each value from 0 to 249 once, giving f1000
  // to f1249. The equal number of digits makes name order the same as number order.
  for (int i = 0; i < 250; ++i) files.push_back("f" + std::to_string(1000 + i * 7 % 250));
  std::shuffle(files.begin(), files.end(), std::mt19937(7));
  const fs::path many = root / "many";
  fs::create_directories(many / "f1005");
  std::error_code noLinks;
  // The error code overload reports a failure instead of throwing, which lets the next line fall
  // back to a plain directory.
  fs::create_directory_symlink(many / "f1005", many / "f1003", noLinks);
  if (noLinks) fs::create_directory(many / "f1003");  // a system that makes no links (wine)
  for (const std::string& name : files) {
    if (name != "f1005" && name != "f1003") std::ofstream(many / name) << "x";
  }
  std::sort(files.begin(), files.end());
  // Builds the expected answer from the sorted names. The minimum makes the resize cut only, never
  // pad with empty names: a limit of 300 without directories leaves the 248 files.
  const auto first = [&](std::size_t count, bool withDirectories) {
    std::vector<std::string> names{".", ".."};
    if (!withDirectories) names.clear();
    for (const std::string& name : files)
      if (withDirectories || (name != "f1005" && name != "f1003")) names.push_back(name);
    names.resize(std::min(count, names.size()));
    return names;
  };
  struct Case {
    std::size_t most;
    bool withDirectories;
  };
  // With directories, a limit of 100 covers the two dot entries and f1000 to f1097; without them
  // it reaches f1101, as f1003 and f1005 are skipped. A limit of 252 is exactly everything, and 0
  // must fail on the first call.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{100, true}, Case{100, false},
                        Case{252, true}, Case{300, false}}) {
    SCOPED_TRACE(std::to_string(c.most) + (c.withDirectories ? " with directories" : ""));
    EXPECT_EQ(Search((many / "*").string(), c.withDirectories ? kDirectoryAttribute : 0, c.most),
              first(c.most, c.withDirectories));
  }
}

TEST_F(DirectorySearchTest, NextMatchAfterTheLastNameKeepsReportingAnError) {
  SearchState state;
  // Only data.csv matches, so the first NextMatch already runs past the end and the second repeats
  // the call in that state.
  FirstMatch(In("*.csv"), 0, state, 100);
  ASSERT_EQ(SearchError(), 0);
  NextMatch(state);
  EXPECT_NE(SearchError(), 0);
  NextMatch(state);
  EXPECT_NE(SearchError(), 0);
}

}  // namespace
