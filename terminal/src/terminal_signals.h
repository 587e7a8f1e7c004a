#pragma once

#include <termios.h>

#include <string>

namespace pulldown::console::terminal_signals {

// Giving the terminal back on every way out. Install() sets up the handlers and Arm() stores
// what they write and set: SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) give the terminal back and then end the program by the same
// signal with its default action, so a shell sees the status it expects; SIGTSTP gives it back
// and stops, unless the process group is orphaned (no shell could continue it), where it rings
// the bell and the program goes on with its terminal; an uncaught exception and exit() give it back
// too. Each handler blocks the others while it runs, and all run on their own stack, so a stack
// overflow still gives the terminal back. A handler never waits on a terminal that does not read:
// output still queued for it is dropped and the reset is written without blocking, so an ending
// signal ends the program within a fraction of a second. The handlers use only async-signal-safe
// calls. A signal ignored when the program started stays ignored.
//
// SIGWINCH and SIGCONT are only written into the wake pipe, as their numbers: the loop reads
// them with TakeWakes and, after a stop, takes the terminal again with Retake once it is in
// the foreground.

// Installs the handlers; call before the terminal library starts, so it installs none of its own.
// Standard output must be the terminal by then. False, with errno set and nothing installed, when
// the wake pipe cannot be made.
bool Install();
// Stores (or replaces) the restore: `reset` written to the terminal, then the line settings
// `saved`; and what taking the terminal again after a stop writes (`reenter`) and sets (`program`).
// The terminal counts as taken from here.
void Arm(const struct termios& saved, const std::string& reset, const struct termios& program,
         const std::string& reenter);
// Gives the terminal back now, once, unless the shell has it; later calls and the handlers then
// do nothing.
void Restore();
// Puts the signal dispositions and the signal stack back as they were before Install.
void Uninstall();

int WakeDescriptor();
struct Wakes {
  bool resized = false;
  bool continued = false;
};
// Empties the wake pipe: what it held since the last call.
Wakes TakeWakes();
// Whether a signal has written to the wake pipe since the last TakeWakes.
bool WakesPending();
// Whether the terminal is in the program's settings (false from a stop until Retake).
bool Taken();
// Takes the terminal again: the program's line settings, then the re-enter sequence. False when
// the settings could not be set.
bool Retake();
// The shell has the terminal (the program went on in the background): nothing gives it back.
void Released();
// For a suspend key the program reads itself: gives the terminal back, then stops the whole
// process group, so nothing in it (a script the shell waits for) stops before the terminal is back.
void StopGroup();

// For tests: `hook` is called at each point of the wake path, numbered from 0.
void SetWakePathHook(void (*hook)(int point));
void AtWakePoint(int point);

}  // namespace pulldown::console::terminal_signals
