/*
 * Supplies the key list and the closing sentence that the programs' descriptions share. Both
 * functions hand out views of static text, so callers own nothing and may keep the results for the
 * whole run.
 */
#include "common/program_keys.h"

namespace demos {

std::span<const Described> MenuKeys(bool withMouse) {
  // Static storage keeps the returned span valid after the call.
  static constexpr Described kKeys[] = {
      {"E, D, G, P",
       "on the menu bar: open the box of Edit, Disk, Graph or Portfolio (either "
       "case)"},
      {"hot letter", "in an open box or a pop-up list: choose the entry that starts with it"},
      {"Left, Right", "the title before or after; an open box moves along; both wrap around"},
      {"Up, Down", "the entry above or below in an open box or a pop-up list; both wrap around"},
      {"Enter",
       "open the highlighted title's box, choose the highlighted entry, or go on where "
       "the screen asks for Enter or Return"},
      {"Esc", "close the open box; a pop-up list stays until one of its entries is chosen"},
      {"Ctrl-C", "end at once (Ctrl+Z suspends, fg brings it back)"},
      {"mouse",
       "a press on a title opens its box, a press on an entry chooses it; the wheel "
       "moves as Up and Down do"},
  };
  const std::span<const Described> all(kKeys);
  // The mouse row has to stay last, because only the last row is dropped: eight rows with a mouse,
  // seven without.
  return withMouse ? all : all.first(all.size() - 1);
}

std::string_view QuitThroughTheDiskMenu() {
  return "Quit in the Disk menu (type d, then q) ends the program, and so does Ctrl-C; the "
         "terminal is given back as it was either way.";
}

}  // namespace demos
