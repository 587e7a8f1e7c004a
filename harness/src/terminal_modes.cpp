/*
 * Works out which modes a terminal is left in after receiving some output, in one pass over its
 * bytes. ScanModes finds the escape sequences and parses their numbers, and SetPrivateMode turns
 * each private mode number into a field. A later sequence overrides an earlier one, and one cut
 * off at the end of the output changes nothing.
 */
#include "pulldown_harness/terminal_modes.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pulldown::e2e {
namespace {

void SetPrivateMode(TerminalModes& modes, long mode, bool on) {
  switch (mode) {
    case 1:
      modes.applicationCursorKeys = on;
      break;
    case 7:
      modes.autoWrap = on;
      break;
    case 25:
      modes.cursorVisible = on;
      break;
    // The three numbers share one flag, so 1049 on followed by 47 off leaves it false.
    case 47:
    case 1047:
    case 1049:
      modes.alternateScreen = on;
      break;
    case 9:
    case 1000:
    case 1001:
    case 1002:
    case 1003:
      modes.mouseReporting = on;
      break;
    case 1006:
      modes.sgrMouse = on;
      break;
    case 2004:
      modes.bracketedPaste = on;
      break;
    default:
      break;
  }
}

}  // namespace

TerminalModes ScanModes(std::string_view output) {
  TerminalModes modes;
  // Mouse reporting stays on while any of its modes is on.
  std::vector<long> mouseModesOn;
  for (std::size_t i = 0; i + 1 < output.size(); ++i) {
    if (output[i] != '\x1b') continue;
    const char next = output[i + 1];
    if (next == 'c') {
      modes = TerminalModes{};
      // The list must be emptied with the modes, or the next mouse sequence would bring back
      // reporting from before the reset.
      mouseModesOn.clear();
    } else if (next == '=') {
      modes.applicationKeypad = true;
    } else if (next == '>') {
      modes.applicationKeypad = false;
    } else if (next == '[' && i + 2 < output.size() &&
               (output[i + 2] == '>' || output[i + 2] == '<')) {
      // The keyboard protocol's stack: CSI > flags u pushes, CSI < count u pops.
      long number = 0;
      bool any = false;
      std::size_t j = i + 3;
      for (; j < output.size() && std::isdigit(static_cast<unsigned char>(output[j])); ++j) {
        number = number * 10 + (output[j] - '0');
        any = true;
      }
      if (j >= output.size()) break;
      if (output[j] == 'u') {
        if (output[i + 2] == '>') {
          ++modes.keyboardPushes;
        } else {
          // A pop without a number counts as one, and popping 5 after 2 pushes stops at 0.
          modes.keyboardPushes = std::max(0L, modes.keyboardPushes - (any ? number : 1));
        }
      }
      i = j;
    } else if (next == '[' && i + 2 < output.size() && output[i + 2] == '?') {
      // The first element is there for digits to build on: "1000;1006" gives 1000 and 1006, and an
      // omitted number stays 0, which matches no mode.
      std::vector<long> parameters{0};
      std::size_t j = i + 3;
      for (; j < output.size(); ++j) {
        const char c = output[j];
        if (std::isdigit(static_cast<unsigned char>(c))) {
          parameters.back() = parameters.back() * 10 + (c - '0');
        } else if (c == ';') {
          parameters.push_back(0);
        } else {
          break;
        }
      }
      if (j >= output.size()) break;
      if (output[j] == 'h' || output[j] == 'l') {
        const bool on = output[j] == 'h';
        for (long mode : parameters) {
          SetPrivateMode(modes, mode, on);
          if (mode == 9 || (mode >= 1000 && mode <= 1003)) {
            // Erasing first keeps a number from being listed twice, so one reset undoes repeated
            // sets.
            std::erase(mouseModesOn, mode);
            if (on) mouseModesOn.push_back(mode);
          }
        }
        // Replaces the value SetPrivateMode left: after 1000 on, 1002 on and 1000 off, the list
        // still holds 1002 and reporting stays on.
        modes.mouseReporting = !mouseModesOn.empty();
      }
      i = j;
    }
  }
  return modes;
}

}  // namespace pulldown::e2e
