#include "pulldown/console/input_character_set.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

namespace pulldown::console {

// Windows' wide characters are UTF-16, whose single units are the code points of every character
// a single-byte set has.
#if !defined(__STDC_ISO_10646__) && !defined(_WIN32)
#error "the C library's wide characters must be Unicode code points"
#endif

InputCharacterSet LocaleCharacterSet() {
  InputCharacterSet set;
  if (MB_CUR_MAX != 1) return set;
  bool any = false;
  for (int byte = 0x80; byte <= UCHAR_MAX; ++byte) {
    const std::wint_t wide = std::btowc(byte);
    if (wide == WEOF) continue;
    set.upperHalf[static_cast<std::size_t>(byte - 0x80)] = static_cast<char32_t>(wide);
    any = true;
  }
  set.utf8 = !any;
  return set;
}

}  // namespace pulldown::console
