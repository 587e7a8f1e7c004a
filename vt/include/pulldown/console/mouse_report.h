#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pulldown::console {

// One mouse report of an xterm-style terminal, decoded.
struct MouseReport {
  enum class Kind { Press, Release, Motion, WheelUp, WheelDown } kind = Kind::Motion;
  int column = 1;  // 1-based, as reported
  int row = 1;
  std::uint16_t button = 0;  // driver bit: 1 left, 2 right, 4 middle; 0 for none or all
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Both forms give nothing for a report of a button the PC mouse lacks (buttons 8 to 11, the
// wheel turned sideways). A wheel turn is a single report, never a release.
// SGR (1006) form: the text between "ESC [ <" and the final character, and that character
// ('M' press or motion, 'm' release).
std::optional<MouseReport> DecodeSgrMouse(std::string_view parameters, char final);
// X10 form: the three bytes after "ESC [ M".
std::optional<MouseReport> DecodeX10Mouse(unsigned char button, unsigned char column,
                                          unsigned char row);
// The driver's button bits after the report.
std::uint16_t ButtonsAfter(std::uint16_t buttons, const MouseReport& report);

}  // namespace pulldown::console
