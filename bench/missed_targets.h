#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pulldown::bench {

// The closing line bench/run reads, and the status that goes with it.
inline int ReportMissed(const std::vector<std::string>& missed) {
  std::string names;
  for (const std::string& name : missed) names += (names.empty() ? ": " : "; ") + name;
  std::printf("\n%zu target%s missed%s\n", missed.size(), missed.size() == 1 ? "" : "s",
              names.c_str());
  return missed.empty() ? 0 : 1;
}

}  // namespace pulldown::bench
