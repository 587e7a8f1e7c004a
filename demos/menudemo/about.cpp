/*
 * Holds menudemo's description of itself, built on the first call to About() and shared by later
 * ones.
 */
#include "menudemo/about.h"

#include "common/program_keys.h"

namespace menudemo {

const demos::ProgramAbout& About() {
  // The record holds only views and spans, so the text and keys they refer to must live as long as
  // the program.
  static const demos::ProgramAbout kAbout = {
      "menudemo",
      "the full edition of the Pulldown menus in a small demonstration",
      "menudemo draws an 80 x 25 screen of 16 colours at the terminal's top-left: a banner line "
      "above a menu bar of four titles, pull-down boxes with shadows, modal pop-up lists in "
      "their own colours, and framed windows that report each choice and give back the screen "
      "they covered. Disk, Directory lists the files of the working directory that match a "
      "mask. It takes the mouse in xterm, tmux and the Linux console (with gpm).",
      demos::MenuKeys(true),
      demos::QuitThroughTheDiskMenu(),
  };
  return kAbout;
}

}  // namespace menudemo
