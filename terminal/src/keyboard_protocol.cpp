/*
 * Decides whether to ask for the keyboard protocol, and prepares the sequences and signal keys
 * used once it is pushed.
 */
#include "keyboard_protocol.h"

#include <signal.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace pulldown::console::keyboard_protocol {

bool Wanted() {
  const char* keyboard = std::getenv("PULLDOWN_KEYBOARD");
  return keyboard == nullptr || std::string_view(keyboard) != "legacy";
}

TerminalSequences WithDisambiguation(TerminalSequences sequences) {
  sequences.reset.insert(0, "\x1b[<u");
  sequences.reenter += kPush;
  return sequences;
}

std::vector<DecodedInput::SignalKey> SignalKeys(const struct termios& modes) {
  std::vector<DecodedInput::SignalKey> keys;
  // A control character set to _POSIX_VDISABLE raises no signal, so it gets no entry; with all
  // three disabled the list is empty.
  for (const auto& [index, signal] : {std::pair{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}})
    if (modes.c_cc[index] != _POSIX_VDISABLE) keys.push_back({modes.c_cc[index], signal});
  return keys;
}

}  // namespace pulldown::console::keyboard_protocol
