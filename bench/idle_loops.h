#pragma once

#include <string>

namespace pulldown::bench {

// The polling loops idle_bench measures, each run on the real terminal as a program of its own.
struct IdleLoops {
  // Runs the loop named `mode` (steps, clock, menu-clock, notice, notice-spinning, descriptor,
  // rest), which writes its figures to `report`; unknown names end with status 2.
  static int Run(const std::string& mode, const std::string& report);
};

}  // namespace pulldown::bench
