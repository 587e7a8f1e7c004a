#pragma once

// A whole program run headless, as pulldown::RunProgram runs it on a terminal. Header-only, so
// it is compiled with the program's own edition.

#include "pulldown/console/storage.h"
#include "pulldown/operations.h"
#include "pulldown_testing/headless_session.h"

namespace pulldown::testing {

// A headless console with the library initialised, as at the program's first statement.
//
// A program keeps its SubMenu records for the whole run and a test may stop it in the middle
// (when the script runs out), so the session releases, at its end, the save stack and every
// record still referenced from SubMenus and PopupLists. That is right for programs that obtain
// their records with pulldown::Obtain; a program that keeps them elsewhere passes
// Records::Keep.
class ProgramSession : public HeadlessSession {
 public:
  enum class Records { Release, Keep };

  explicit ProgramSession(Records records = Records::Release) : records_(records) {
    InitialiseLibrary();
  }
  ~ProgramSession() { ReleaseLibrary(); }

  // Ends this run and starts the program afresh on a blank screen with a fresh library, an
  // empty script and the same text mode and mouse.
  void Restart() {
    ReleaseLibrary();
    Reattach();
    InitialiseLibrary();
  }

 private:
  void ReleaseLibrary() {
    if (records_ == Records::Release) {
      for (int title = 1; title <= kMaxTitles; ++title) {
        Release(SubMenus[title]);
        Release(PopupLists[title]);
      }
    }
    if (SaveStack != nullptr) console::Release(SaveStack, kSaveSlots * kScreenImageBytes);
    SaveStack = nullptr;
  }

  Records records_;
};

}  // namespace pulldown::testing
