#pragma once

#include <optional>

#include "console_records.h"
#include "pulldown/console/backend.h"

namespace pulldown::console {

// The PC key a key record of the Windows console stands for, with the codes the terminal layer
// gives for the same keys: ordinary keys as their code page 437 codes, extended keys as their PC
// scan codes, with the PC's codes for Shift, Ctrl and Alt (Alt before Ctrl before Shift). A key
// is taken as it goes down; its release, the modifier keys and a character code page 437 lacks
// give nothing. AltGr (the console's left Ctrl with right Alt) types its character as text;
// Alt with keypad digits composes a character, which comes as Alt is released.
std::optional<KeyEvent> KeyOfRecord(const records::Key& key);

}  // namespace pulldown::console
