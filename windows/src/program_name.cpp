/*
 * Cuts the running executable's full path down to its bare name.
 */
#include "program_name.h"

#include <windows.h>

#include <array>

namespace pulldown::console {

std::string ProgramName() {
  std::array<char, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::string name(path.data(), length);
  // With no separator, npos + 1 wraps to 0 and nothing is erased.
  name.erase(0, name.find_last_of("\\/") + 1);
  if (name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".EXE")))
    name.resize(name.size() - 4);
  return name;
}

}  // namespace pulldown::console
