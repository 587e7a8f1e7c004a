/*
 * Looks up a letter's PC scan code in a table in alphabetical order, alike for both cases ('c' and
 * 'C' give 46), with 0 for anything else.
 */
#include "pulldown/console/keys.h"

namespace pulldown::console::keys {

std::uint8_t AltLetterScanCode(char letter) {
  static constexpr std::uint8_t kScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                  36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                  31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') return kScanCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kScanCodes[letter - 'A'];
  return 0;
}

}  // namespace pulldown::console::keys
