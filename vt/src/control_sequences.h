#pragma once

#include <string>

namespace pulldown::console {

// ESC [ count final, the count left out where it is 1.
inline std::string Csi(int count, char final) {
  std::string out = "\x1b[";
  if (count != 1) out += std::to_string(count);
  out += final;
  return out;
}

}  // namespace pulldown::console
