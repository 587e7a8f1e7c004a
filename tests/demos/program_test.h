#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/headless_backend.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/operations.h"
#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {

using namespace console::colours;

// A headless backend that calls back whenever the program looks for input, so a test can
// check the program's state between any two events.
class WatchedBackend : public console::HeadlessBackend {
 public:
  std::function<void()> onLook;

  void Present(const console::Screen& screen) override {
    HeadlessBackend::Present(screen);
    if (onLook) onLook();
  }
};

// Names the cases of a table of choices by the title and entry they reach: Menu3Entry2.
struct NamedByChoice {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return "Menu" + std::to_string(info.param.title) + "Entry" + std::to_string(info.param.entry);
  }
};

inline int PopupListsHeld() {
  int held = 0;
  for (int slot = 1; slot <= kMaxTitles; ++slot) held += PopupLists[slot] != nullptr ? 1 : 0;
  return held;
}

// What a run leaves allocated: the SubMenu records, which a program keeps for its whole life,
// and the list of a pop-up the script stopped in.
inline void ReleaseProgramRecords() {
  for (int slot = 1; slot <= kMaxTitles; ++slot) {
    Release(SubMenus[slot]);
    Release(PopupLists[slot]);
  }
}

inline constexpr std::uint8_t Attr(int fore, int back) {
  return static_cast<std::uint8_t>((back << 4) | fore);
}

// One of the programs, run headless from its first statement. A run ends where its script
// ends; to look at a later moment, start a new run with a longer script.
class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(int (*body)()) : body_(body) { NewRun(); }
  ~ProgramTest() override { ReleaseProgramRecords(); }

  // A fresh console with an empty script.
  void NewRun() {
    ReleaseProgramRecords();
    backend_ = std::make_unique<WatchedBackend>();
    backend_->SetMouseInstalled(mouse_);
    console::UseBackend(*backend_);
  }
  void UseMouse() {
    mouse_ = true;
    backend_->SetMouseInstalled(true);
  }

  WatchedBackend& Script() { return *backend_; }
  console::Screen& Screen() { return console::TheScreen(); }

  // Runs the program on the script, as its main does after the run-time has started.
  RunOutcome Run() {
    try {
      InitialiseLibrary();
      return {RunOutcome::Kind::Returned, body_(), {}};
    } catch (const console::ScriptExhausted&) {
      return {RunOutcome::Kind::WaitingForInput, 0, {}};
    } catch (const console::ProgramEnded& ended) {
      return {RunOutcome::Kind::Ended, ended.exitCode, ended.message};
    }
  }
  // Runs the program and expects it to wait for more input at the end of the script.
  void RunToWait() {
    const RunOutcome outcome = Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::WaitingForInput) << outcome.message;
  }

  std::uint8_t GlyphAt(int column, int row) { return Screen().Glyph(column, row); }
  std::uint8_t AttributeAt(int column, int row) { return Screen().Attribute(column, row); }
  // The code page 437 bytes of columns first..last of a row.
  std::string Row(int row, int first = 1, int last = 80) {
    return RowBytes(Screen(), row, first, last);
  }
  // True when every cell of the rectangle has this attribute.
  bool AreaHas(int left, int top, int right, int bottom, std::uint8_t attribute) {
    for (int row = top; row <= bottom; ++row)
      for (int column = left; column <= right; ++column)
        if (AttributeAt(column, row) != attribute) return false;
    return true;
  }
  bool AreaBlank(int left, int top, int right, int bottom) {
    for (int row = top; row <= bottom; ++row)
      for (int column = left; column <= right; ++column)
        if (GlyphAt(column, row) != ' ') return false;
    return true;
  }

  // The four titles on row 2: the highlighted one all in its colour, the others with their hot
  // letter set apart.
  void ExpectBar(int highlighted, std::uint8_t highlightedTitle, std::uint8_t hotLetter,
                 std::uint8_t text) {
    struct Title {
      int column;
      std::string text;
    };
    static const Title kTitles[] = {{10, "Edit"}, {25, "Disk"}, {42, "Graph"}, {58, "Portfolio"}};
    for (int t = 1; t <= 4; ++t) {
      const Title& title = kTitles[t - 1];
      const int last = title.column + static_cast<int>(title.text.size()) - 1;
      EXPECT_EQ(Row(2, title.column, last), title.text) << "title " << t;
      if (t == highlighted) {
        EXPECT_TRUE(AreaHas(title.column, 2, last, 2, highlightedTitle)) << "title " << t;
      } else {
        EXPECT_EQ(AttributeAt(title.column, 2), hotLetter) << "title " << t;
        EXPECT_TRUE(AreaHas(title.column + 1, 2, last, 2, text)) << "title " << t;
      }
    }
  }

  // The result window's three lines, its prompt and its colours (frame 14..66, rows 8..21).
  void ExpectResultWindow(int title, int entry, int popup, int winFore, int winBack, int frameFore,
                          int titleFore) {
    EXPECT_EQ(Row(10, 19, 46), "You selected Pulldown Menu " + std::to_string(title));
    EXPECT_EQ(Row(12, 19, 41), "Sub Menu Entry Number " + std::to_string(entry));
    EXPECT_EQ(Row(14, 19, 61),
              "You then selected PopUp Menu Entry Number " + std::to_string(popup));
    EXPECT_EQ(Row(19, 29, 53), "Hit Enter to continue ...");
    EXPECT_EQ(Row(8, 36, 43), " Result ");
    EXPECT_EQ(AttributeAt(19, 10), Attr(winFore, winBack));
    EXPECT_EQ(AttributeAt(14, 8), Attr(frameFore, winBack));
    EXPECT_EQ(GlyphAt(14, 8), 218);
    EXPECT_EQ(GlyphAt(66, 21), 217);
    EXPECT_EQ(AttributeAt(37, 8), Attr(titleFore, winBack));
  }

  static std::string GoldenPath(const std::string& name) {
    return std::string(PULLDOWN_GOLDEN_DIR) + "/" + name + ".screen";
  }
  void ExpectGolden(const std::string& name) {
    const std::string difference = CheckGolden(Screen(), GoldenPath(name));
    EXPECT_TRUE(difference.empty()) << name << ":\n" << difference;
  }
  std::string Golden() { return ToGolden(Screen()); }

 private:
  int (*body_)();
  bool mouse_ = false;
  std::unique_ptr<WatchedBackend> backend_;
};

}  // namespace pulldown::testing
