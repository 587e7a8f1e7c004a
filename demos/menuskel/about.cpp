/*
 * Holds the self-description of the menuskel program, with its key list and its way of quitting,
 * and hands it out by reference.
 */
#include "menuskel/about.h"

#include "common/program_keys.h"

namespace menuskel {

const demos::ProgramAbout& About() {
  // The first call builds it, later calls return the same object, and callers may keep the
  // reference.
  static const demos::ProgramAbout kAbout = {
      "menuskel",
      "the basic edition of the Pulldown menus: an application's skeleton",
      "menuskel draws an 80 x 25 screen at the terminal's top-left in the basic edition's "
      "built-in colours: a framed menu bar of four titles, pull-down boxes and modal pop-up "
      "lists, and plain screens that tell which entry was chosen, where an application would "
      "do its work. Edit, Item 1 saves the screen and restores it. It is used by keyboard "
      "only.",
      demos::MenuKeys(false),
      demos::QuitThroughTheDiskMenu(),
  };
  return kAbout;
}

}  // namespace menuskel
