#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "program_test.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"

namespace pulldown::testing {

struct WalkSettings {
  std::uint32_t seed = 1;
  int events = 100000;
  bool mouse = false;
  int textMode = 3;     // 7 and 2 take the monochrome paths
  std::string hotKeys;  // the characters that mean something to the program
};

struct WalkReport {
  int runs = 0;
  int quits = 0;     // runs that ended through Quit with exit code 0
  long looks = 0;    // times the program looked for input
  int badLooks = 0;  // looks with CurMenu outside 1..MenuCount or more than one list held
  std::string firstBad;
  std::string failure;                 // how a run ended otherwise, if one did
  std::map<std::string, int> moments;  // what the classifier saw, and how often
};

// Scripts a seeded random stream of keys and, with a mouse, mouse states: Enter often enough
// to leave every dialogue, hot letters, arrows, Esc, other extended keys and arbitrary bytes,
// and positions mostly over the bar, the boxes and the pop-ups, a few off the screen.
inline void ScriptRandomStream(console::HeadlessBackend& script, const WalkSettings& settings) {
  std::mt19937 random(settings.seed);
  auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
  auto between = [&](int low, int high) {
    return low + below(static_cast<std::uint32_t>(high - low + 1));
  };
  static constexpr std::uint8_t kArrows[] = {console::keys::kUp, console::keys::kLeft,
                                             console::keys::kRight, console::keys::kDown};
  static constexpr std::uint8_t kOtherExtended[] = {71, 73, 79, 81, 59, 68, 83, 133, 15, 13};
  for (int i = 0; i < settings.events; ++i) {
    int pick = below(100);
    if (!settings.mouse && pick >= 78) pick = below(78);
    if (pick < 15) {
      script.Key(console::keys::kEnter);
    } else if (pick < 45) {
      char c = settings.hotKeys[below(static_cast<std::uint32_t>(settings.hotKeys.size()))];
      if (c >= 'A' && c <= 'Z' && below(2) == 0) c = static_cast<char>(c - 'A' + 'a');
      script.Key(static_cast<std::uint8_t>(c));
    } else if (pick < 65) {
      script.Extended(kArrows[below(4)]);
    } else if (pick < 69) {
      script.Key(console::keys::kEsc);
    } else if (pick < 72) {
      script.Extended(below(2) == 0 ? kOtherExtended[below(10)]
                                    : static_cast<std::uint8_t>(between(1, 255)));
    } else if (pick < 78) {
      script.Key(static_cast<std::uint8_t>(between(1, 255)));
    } else {
      int column, row;
      const int where = below(100);
      if (where < 35) {
        column = between(1, 80), row = 2;
      } else if (where < 70) {
        column = between(8, 66), row = between(3, 9);
      } else if (where < 92) {
        column = between(25, 55), row = between(10, 19);
      } else {
        column = between(-12, 100), row = between(-12, 40);
      }
      const int buttons = below(100) < 45 ? 0 : (below(100) < 75 ? 1 : between(2, 7));
      script.Mouse({static_cast<std::int16_t>((column - 1) * 8 + below(8)),
                    static_cast<std::int16_t>((row - 1) * 8 + below(8)),
                    static_cast<std::uint16_t>(buttons)});
    }
  }
}

// Runs the program on the whole stream, starting it again each time it quits, and checks the
// menu state every time it looks for input. classify names what the screen shows (or "").
inline WalkReport RandomWalk(int (*body)(), const WalkSettings& settings,
                             const std::function<std::string(const console::Screen&)>& classify) {
  WalkReport report;
  WatchedBackend backend;
  backend.SetMouseInstalled(settings.mouse);
  backend.SetTextMode(settings.textMode);
  ScriptRandomStream(backend, settings);
  backend.onLook = [&] {
    ++report.looks;
    const bool menuInRange = CurMenu >= 1 && CurMenu <= MenuCount;
    if (!menuInRange || PopupListsHeld() > 1) {
      if (report.badLooks++ == 0) {
        report.firstBad = "CurMenu " + std::to_string(CurMenu) + " of " +
                          std::to_string(MenuCount) + ", lists held " +
                          std::to_string(PopupListsHeld()) + ", look " +
                          std::to_string(report.looks);
      }
    }
    if (const std::string moment = classify(console::TheScreen()); !moment.empty()) {
      ++report.moments[moment];
    }
  };
  while (!backend.ScriptEmpty() && report.failure.empty()) {
    console::UseBackend(backend);
    ++report.runs;
    try {
      InitialiseLibrary();
      const int code = body();
      if (code == 0 && QuitRequested) {
        ++report.quits;
      } else {
        report.failure = "a run returned " + std::to_string(code);
      }
    } catch (const console::ScriptExhausted&) {
    } catch (const console::ProgramEnded& ended) {
      report.failure =
          "a run ended with exit code " + std::to_string(ended.exitCode) + ": " + ended.message;
    }
    ReleaseProgramRecords();
  }
  return report;
}

}  // namespace pulldown::testing
