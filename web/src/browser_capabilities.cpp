#include "browser_capabilities.h"

namespace pulldown::console::browser_capabilities {

TerminalProfile Profile() {
  TerminalProfile profile;
  profile.colours = TerminalProfile::Colours::Direct;
  profile.glyphs = GlyphEncoding::Utf8();
  profile.bottomRightSafe = true;  // xterm's delayed wrap
  profile.backgroundColourErase = true;
  profile.eraseLine = "\x1b[K";
  profile.eraseBelow = "\x1b[J";
  profile.eraseCharacters = true;
  profile.repeat = true;
  profile.repeatWrapsOneEarly = true;  // not asked of xterm.js: a repeat stops short as before
  profile.lineFeedDown = true;         // xterm.js converts no line feed into a new line
  profile.underlineCursor = "\x1b[3 q";
  return profile;
}

std::vector<KeyString> KeyStrings() {
  return {{"\x7f", TerminalKey::Backspace}};
}

}  // namespace pulldown::console::browser_capabilities
