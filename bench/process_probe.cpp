/*
 * Builds one sample of a process by summing over the thread directories under /proc, then adding
 * the two figures read for the process as a whole. A thread that disappears between the listing
 * and the reading is skipped. The sample is given up when the listing fails, when no thread could
 * be read or when the peak memory is gone.
 */
#include "process_probe.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pulldown::bench {
namespace {

// The value after "name:" in a /proc key-value file.
std::optional<std::int64_t> Field(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow the name at once, so a longer key that begins with the same letters
    // does not match.
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':')
      continue;
    std::istringstream value(line.substr(name.size() + 1));
    std::int64_t number = 0;
    if (value >> number) return number;
  }
  return std::nullopt;
}

// schedstat's first field is the time on a CPU in nanoseconds; without schedstat, the clock
// ticks of utime and stime in stat.
std::optional<std::int64_t> CpuNanoseconds(const std::string& task) {
  std::ifstream schedstat(task + "/schedstat");
  std::int64_t onCpu = 0;
  if (schedstat >> onCpu) return onCpu;
  std::ifstream stat(task + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or parentheses, so counting
  // starts after the last closing one.
  const auto end = text.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  std::int64_t utime = 0, stime = 0;
  // The first field after the name is number 3 of the line, which puts utime at 14 and stime at
  // 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  // At 100 ticks a second, 250 ticks give 2,500,000,000 ns.
  return (utime + stime) * 1'000'000'000 / sysconf(_SC_CLK_TCK);
}

}  // namespace

std::optional<ProcessSample> SampleProcess(pid_t pid) {
  const std::string process = "/proc/" + std::to_string(pid);
  ProcessSample sample;
  std::error_code error;
  bool anyTask = false;
  for (const auto& task : std::filesystem::directory_iterator(process + "/task", error)) {
    const std::string path = task.path().string();
    const auto cpu = CpuNanoseconds(path);
    const auto voluntary = Field(path + "/status", "voluntary_ctxt_switches");
    const auto involuntary = Field(path + "/status", "nonvoluntary_ctxt_switches");
    if (!cpu || !voluntary || !involuntary) continue;
    sample.cpuNanoseconds += *cpu;
    sample.contextSwitches += *voluntary + *involuntary;
    anyTask = true;
  }
  if (error || !anyTask) return std::nullopt;
  const auto peak = Field(process + "/status", "VmHWM");
  if (!peak) return std::nullopt;  // a zombie has no memory left to report
  sample.peakResidentKb = *peak;
  // An unreadable io file leaves the write calls at 0 and does not cost the rest of the sample.
  sample.writeCalls = Field(process + "/io", "syscw").value_or(0);
  return sample;
}

}  // namespace pulldown::bench
