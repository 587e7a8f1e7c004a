/*
 * Decodes terminal mouse reports, in SGR text or X10 byte form, into a MouseReport and works out
 * which buttons are held after one. Both decoders check their ranges, then pass a plain button
 * code and one-based coordinates to Classify, which picks the kind. The caller keeps the button
 * mask and passes it in with each report, in order of arrival.
 */
#include "pulldown/console/mouse_report.h"

#include <charconv>

namespace pulldown::console {
namespace {

constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonBit = 128;

// Terminal buttons 0, 1, 2 are left, middle, right.
std::uint16_t DriverBit(int code) {
  switch (code & 3) {
    case 0:
      return 1;
    case 1:
      return 4;
    case 2:
      return 2;
    default:
      return 0;
  }
}

std::optional<MouseReport> Classify(int code, bool release, int column, int row) {
  MouseReport report;
  report.column = column;
  report.row = row;
  report.button = DriverBit(code);
  if (code & kWheelBit) {
    // Only codes 64 and 65 are wheel steps; 66, 67 and wheel releases are dropped.
    if (release || (code & 3) >= 2) return std::nullopt;
    report.kind = (code & 3) == 0 ? MouseReport::Kind::WheelUp : MouseReport::Kind::WheelDown;
    report.button = 0;
  } else if (code & kMotionBit) {
    report.kind = MouseReport::Kind::Motion;
  } else if (release || (code & 3) == 3) {
    report.kind = MouseReport::Kind::Release;
  } else {
    report.kind = MouseReport::Kind::Press;
  }
  return report;
}

}  // namespace

std::optional<MouseReport> DecodeSgrMouse(std::string_view parameters, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  int values[3] = {0, 0, 0};
  const char* p = parameters.data();
  const char* end = parameters.data() + parameters.size();
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(p, end, values[i]);
    // std::from_chars accepts a minus sign, hence the separate test for negative values.
    if (error != std::errc() || values[i] < 0) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != ';') return std::nullopt;
      ++p;
    }
  }
  if (p != end || values[1] < 1 || values[2] < 1 || values[0] >= 2 * kExtraButtonBit ||
      (values[0] & kExtraButtonBit) != 0)
    return std::nullopt;
  return Classify(values[0], final == 'm', values[1], values[2]);
}

std::optional<MouseReport> DecodeX10Mouse(unsigned char button, unsigned char column,
                                          unsigned char row) {
  // Each byte carries an offset of 32: 32, 33, 33 is a left press at column 1, row 1.
  if (button < 32 || column <= 32 || row <= 32 || ((button - 32) & kExtraButtonBit) != 0)
    return std::nullopt;
  return Classify(button - 32, false, column - 32, row - 32);
}

std::uint16_t ButtonsAfter(std::uint16_t buttons, const MouseReport& report) {
  switch (report.kind) {
    case MouseReport::Kind::Press:
      return static_cast<std::uint16_t>(buttons | report.button);
    case MouseReport::Kind::Release:
      // An X10 release does not say which button: all are up.
      return report.button == 0 ? 0 : static_cast<std::uint16_t>(buttons & ~report.button);
    default:
      return buttons;
  }
}

}  // namespace pulldown::console
