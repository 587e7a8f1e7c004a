#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace pulldown::console::terminal_signals {

// Giving the terminal back on every way out. Install() sets up the handlers and Arm() stores
// what they write and set: SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) give the terminal back and then end the program by the same
// signal with its default action, so a shell sees the status it expects; SIGTSTP gives it back
// and stops, unless the process group is orphaned (no shell could continue it), where it rings
// the bell and the program goes on with its terminal, or the program is the first process of a
// PID namespace, which no signal stops: then the loop acts as stopped (StoppedInEffect); an
// uncaught exception and exit() give it back too. Each handler blocks the others while it runs, and
// all run on their own stack, so a stack overflow still gives the terminal back. A handler never
// waits on a terminal that does not read: output still queued for it is dropped and the reset is
// written without blocking, so an ending signal ends the program within a fraction of a second. The
// handlers use only async-signal-safe calls. A signal ignored when the program started stays
// ignored.
//
// SIGWINCH and SIGCONT are only written into the wake pipe, as their numbers: the loop reads
// them with TakeWakes and, after a stop, takes the terminal again with Retake once it is in
// the foreground.

// The signals of `held` (every one unless told) blocked for the guard's life, then the mask as
// it was.
class SignalsHeld {
 public:
  SignalsHeld();
  explicit SignalsHeld(const sigset_t& held);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// For a read of the terminal, over its check that the terminal is taken: a stop that comes
// meanwhile is taken once the read is done. So no read runs in the background, where the kernel
// would stop the whole process group by SIGTTIN, and a read costs no change of the signal mask.
class StopsDeferred {
 public:
  StopsDeferred();
  ~StopsDeferred();
  StopsDeferred(const StopsDeferred&) = delete;
  StopsDeferred& operator=(const StopsDeferred&) = delete;
};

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
// do nothing. An ending signal that comes while a terminal that reads nothing holds up the reset
// is acted on at once (its handler gives the terminal back without waiting, and ends).
void Restore();
// Puts the signal dispositions and the signal stack back as they were before Install.
void Uninstall();

int WakeDescriptor();
// The terminal opened a second time, without blocking, for frames; standard output where it
// could not be opened.
int OutputDescriptor();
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
// the settings could not be set. An ending signal is acted on even while the re-enter sequence
// waits for a terminal that reads nothing.
bool Retake();
// The program, as the first process of its own PID namespace, took a stop that no signal could
// make: it gave the terminal back, and waits until its group has been in the background and has
// the terminal again (or until nobody took it: then it rings the bell and goes on).
bool StoppedInEffect();
// The shell has the terminal (the program went on in the background): nothing gives it back.
// Ends a stop in effect: the program takes the terminal again once it is in the foreground.
void Released();
// For a suspend key the program reads itself: gives the terminal back, then stops the whole
// process group, so nothing in it (a script the shell waits for) stops before the terminal is back.
void StopGroup();

// For tests: `hook` is called at each point of the wake path, numbered from 0.
void SetWakePathHook(void (*hook)(int point));
void AtWakePoint(int point);

}  // namespace pulldown::console::terminal_signals
