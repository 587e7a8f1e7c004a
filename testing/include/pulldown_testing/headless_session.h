#pragma once

#include <functional>
#include <string>

#include "pulldown/console/console.h"
#include "pulldown/console/headless_backend.h"

namespace pulldown::testing {

// How a program's body stopped when run headless.
struct RunOutcome {
  enum class Kind { Returned, WaitingForInput, Ended } kind = Kind::Returned;
  int exitCode = 0;     // the body's result, or the code it ended the program with
  std::string message;  // what an ended program reported
};

// A headless console for the life of the object: blank screen, text mode 3, no mouse.
class HeadlessSession {
 public:
  HeadlessSession();
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  console::HeadlessBackend& Script() { return backend_; }
  console::Screen& Screen() { return console::TheScreen(); }

  // Runs the body until it returns, ends the program, or looks for input the script lacks.
  RunOutcome Run(const std::function<int()>& body);

  // A blank screen and an empty script, keeping the text mode and whether a mouse is there.
  void Reattach();

 private:
  console::HeadlessBackend backend_;
};

}  // namespace pulldown::testing
