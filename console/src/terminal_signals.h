#pragma once

#include <termios.h>

#include <string>

namespace pulldown::console::terminal_signals {

// Giving the terminal back on every way out. Install() sets up the handlers and Arm() stores
// what they write and set: SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) give the terminal back and then end the program by the same
// signal with its default action, so a shell sees the status it expects; SIGTSTP gives it back
// and stops; SIGCONT, after any stop, takes the terminal again and asks for a repaint; an
// uncaught exception and exit() give it back too. A handler never waits on a terminal that does
// not read: output still queued for it is dropped and the reset is written without blocking,
// so an ending signal ends the program within a fraction of a second. The handlers use only
// async-signal-safe calls. A signal ignored when the program started stays ignored.
//
// SIGWINCH only raises a flag. Both it and a resume wake a poll on WakeDescriptor().

// Installs the handlers; call before the terminal library starts, so it installs none of its own.
// Standard output must be the terminal by then. False, with errno set and nothing installed, when
// the wake pipe cannot be made.
bool Install();
// Stores (or replaces) the restore: `reset` written to the terminal, then the line settings
// `saved`; and what taking the terminal again after a stop writes (`reenter`) and sets (`program`).
void Arm(const struct termios& saved, const std::string& reset, const struct termios& program,
         const std::string& reenter);
// Gives the terminal back now, once; later calls and the handlers then do nothing.
void Restore();
// Puts the signal dispositions back as they were before Install.
void Uninstall();

int WakeDescriptor();
// Empties the wake pipe; true once for each resize and each resume since the last call.
bool TakeResize();
bool TakeResume();

}  // namespace pulldown::console::terminal_signals
