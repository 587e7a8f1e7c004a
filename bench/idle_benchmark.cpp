// Measures how the terminal backend's idle rule treats programs that poll: loops of short work
// steps with a key test after each, a clock drawn between key tests, a loop waiting 3 s for a
// key, a descriptor of the program's own, and the wake-ups of a loop at rest. Not a test: it
// prints figures beside their targets. Each loop runs in this same binary, started again in a
// pseudo-terminal, and writes its figures to a report file.
//
//   idle_bench            all measurements
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "idle_loops.h"
#include "missed_targets.h"
#include "pulldown_harness/pty_terminal.h"

namespace {

using pulldown::bench::IdleLoops;
using std::chrono::milliseconds;

std::string Self() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "/proc/self/exe";
  return std::string(path, static_cast<std::size_t>(n));
}

// Runs one loop in a pseudo-terminal and gives its report's numbers; a loop that has not ended
// by `patience` is sent a key every 2 s (it is frozen until one comes), and its figures say so.
std::vector<double> RunLoop(const std::string& name, milliseconds patience) {
  const std::string report = "/tmp/idle_bench_" + std::to_string(getpid()) + "_" + name;
  pulldown::e2e::TerminalOptions options;
  options.arguments = {"--" + name, report};
  pulldown::e2e::PtyTerminal terminal(Self(), options);
  const auto reported = [&] { return std::ifstream(report).peek() != EOF; };
  if (!terminal.WaitUntil(reported, patience))
    for (int i = 0; i < 15 && !terminal.WaitUntil(reported, milliseconds(2000)); ++i)
      terminal.Type("k");
  terminal.WaitForExit();
  std::vector<double> numbers;
  std::ifstream in(report);
  for (double value; in >> value;) numbers.push_back(value);
  std::remove(report.c_str());
  return numbers;
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

std::vector<std::string> missed;

void Row(const std::string& figure, double value, const char* unit, const std::string& target,
         bool met) {
  std::printf("%-58s %10.2f %-4s %-18s %s\n", figure.c_str(), value, unit, target.c_str(),
              Verdict(met));
  if (!met) missed.push_back(figure);
}

void MeasureSteps() {
  const std::vector<double> n = RunLoop("steps", milliseconds(15000));
  if (n.size() < 9) {
    std::printf("work steps: no report\n");
    missed.push_back("work steps");
    return;
  }
  const double steps[] = {0.2, 1, 3, 10};
  for (int i = 0; i < 4; ++i) {
    const double without = n[static_cast<std::size_t>(2 * i)];
    const double with = n[static_cast<std::size_t>(2 * i + 1)];
    const double percent = without > 0 ? 100 * with / without : 0;
    char figure[96];
    std::snprintf(figure, sizeof figure, "%.1f us work steps: speed with a key test after each",
                  steps[i]);
    if (steps[i] < 1) {
      std::printf("%-58s %10.2f %-4s %-18s\n", figure, percent, "%", "(none: idle-like)");
    } else {
      Row(figure, percent, "%", ">= 95 %", percent >= 95);
    }
  }
  Row("0.2 us steps, told to stop after 1 s: stopped after", n[8], "s", "<= 1.15 s", n[8] <= 1.15);
}

void MeasureClock(const std::string& name, const std::string& label) {
  const std::vector<double> n = RunLoop(name, milliseconds(6000));
  const double ticks = n.size() >= 2 ? n[0] : 0, late = n.size() >= 2 ? n[1] : 1e9;
  Row(label + ": ticks in 3 s", ticks, "", ">= 29", ticks >= 29);
  Row(label + ": latest tick (ms late)", late, "ms", "<= 15 ms", late <= 15);
}

void MeasureNotice(const std::string& name, const std::string& label, double limitMs) {
  const std::vector<double> n = RunLoop(name, milliseconds(6000));
  const double late = n.empty() ? 1e9 : n[0];
  char target[32];
  std::snprintf(target, sizeof target, "<= %.0f ms", limitMs);
  Row(label, late, "ms", target, late <= limitMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    const std::string mode = std::string(argv[1]).substr(2);
    return IdleLoops::Run(mode, argv[2]);
  }
  std::printf("%-58s %10s %-4s %-18s\n", "figure", "value", "", "target");
  MeasureSteps();
  MeasureClock("clock", "clock every 100 ms, KeyWaiting between ticks");
  MeasureClock("menu-clock", "clock every 100 ms, HandleMenuInput (full, mouse on)");
  MeasureNotice("notice", "3 s notice, KeyWaiting and a clock check: late by", 375);
  MeasureNotice("notice-spinning", "the same with sleeping switched off: late by", 1);
  MeasureNotice("descriptor", "descriptor readable after 2 s idle: noticed after", 1);
  const std::vector<double> rest = RunLoop("rest", milliseconds(20000));
  const double wakeups = rest.empty() ? 1e9 : rest[0];
  Row("default rule, 10 s at rest, the 3 s after: wake-ups per second", wakeups, "/s", "<= 1",
      wakeups <= 1);
  return pulldown::bench::ReportMissed(missed);
}
