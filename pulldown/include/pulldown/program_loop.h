#pragma once

// The input steps of a program's own loop. The loop stays the program's: it calls
// HandleMenuInput once a pass and acts on SelectionMade afterwards.

namespace pulldown {

// One pass's input, handed to the menu.
// Full and standard editions: when a key is waiting it is read into LastKey and goes to MenuKey,
// or, for an extended key (LastKey 0), its scan code goes to MenuExtendedKey. Otherwise, when a
// mouse driver is present, the mouse state is read into MouseRegs (function 3) and goes to
// MenuBarMouse while a button is down and no box is open, else to PulldownMouse. Never waits.
// Basic edition: waits for a key and hands it on as above; there is no mouse.
void HandleMenuInput();

// Reads keys into LastKey until Enter; every other key, and each half of an extended key, is
// dropped. Waits in every edition.
void WaitForEnter();

}  // namespace pulldown
