#pragma once

#include <cstddef>
#include <string>

namespace pulldown::console {

// Sequences are appended straight to a frame's bytes, and their lengths are known from digit
// counts, so that weighing a choice builds nothing.

inline std::size_t Digits(int number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// A number that is not negative, in decimal.
void AppendNumber(std::string& out, int number);

// ESC [ count final, the count left out where it is 1.
inline std::size_t CsiBytes(int count) {
  return count == 1 ? 3 : 3 + Digits(count);
}
void AppendCsi(std::string& out, int count, char final);

}  // namespace pulldown::console
