/*
 * Keeps the list of descriptors that WakeOnInput names. Negative numbers and repeats are not
 * added, so one StopWakingOnInput undoes any number of WakeOnInput calls.
 */
#include "program_descriptors.h"

#include <algorithm>

#include "pulldown/console/terminal.h"

namespace pulldown::console {
namespace {

std::vector<int>& Named() {
  // Built on first use, so static initialisers elsewhere can already call in.
  static std::vector<int> named;
  return named;
}

}  // namespace

const std::vector<int>& ProgramDescriptors() {
  return Named();
}

void WakeOnInput(int descriptor) {
  std::vector<int>& named = Named();
  if (descriptor >= 0 && std::find(named.begin(), named.end(), descriptor) == named.end())
    named.push_back(descriptor);
}

void StopWakingOnInput(int descriptor) {
  std::vector<int>& named = Named();
  named.erase(std::remove(named.begin(), named.end(), descriptor), named.end());
}

}  // namespace pulldown::console
