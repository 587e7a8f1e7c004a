/*
 * Holds the self-description of the menudemo2 program, with its key list and its way of quitting,
 * and hands it out by reference.
 */
#include "menudemo2/about.h"

#include "common/program_keys.h"

namespace menudemo2 {

const demos::ProgramAbout& About() {
  // Built on the first call and kept until the process ends, so the reference stays valid.
  static const demos::ProgramAbout kAbout = {
      "menudemo2",
      "the standard edition of the Pulldown menus in a small demonstration",
      "menudemo2 draws an 80 x 25 screen of 16 colours at the terminal's top-left: a framed "
      "menu bar of four titles, pull-down boxes without shadows, modal pop-up lists in the "
      "menu's colours, and framed windows that report each choice and give back the screen "
      "they covered. It takes the mouse in xterm, tmux and the Linux console (with gpm).",
      demos::MenuKeys(true),
      demos::QuitThroughTheDiskMenu(),
  };
  return kAbout;
}

}  // namespace menudemo2
