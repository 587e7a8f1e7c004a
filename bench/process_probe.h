#pragma once

// What the kernel knows of a running program, from /proc: CPU time, context switches and write
// calls summed over its threads, and its peak resident memory.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace pulldown::bench {

struct ProcessSample {
  std::int64_t cpuNanoseconds = 0;
  std::int64_t contextSwitches = 0;  // voluntary and involuntary
  std::int64_t writeCalls = 0;
  std::int64_t peakResidentKb = 0;  // VmHWM
};

// Nothing when the program has ended (or /proc cannot be read).
std::optional<ProcessSample> SampleProcess(pid_t pid);

}  // namespace pulldown::bench
