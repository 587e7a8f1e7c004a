// Memory at the limits: menudemo's peak resident memory while its directory listing shows a
// directory of 100 entries and one of 100 000, and in pseudo-terminals of 80 x 25, 10 000 x
// 10 000 and 65 535 x 65 535 (at the start and after a resize to that size). Not a test: it
// prints the figures beside their target, each within 1 MB of the small case.
//
//   limits_bench MENUDEMO
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "missed_targets.h"
#include "process_probe.h"
#include "pulldown_harness/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using pulldown::e2e::Milliseconds;
using pulldown::e2e::PtyTerminal;
using pulldown::e2e::TerminalOptions;
using Clock = std::chrono::steady_clock;

constexpr long kTargetKb = 1024;

struct Figure {
  long peakKb = -1;
  double ms = 0;  // the step measured, from its key until the screen showed it
};

long PeakKb(const PtyTerminal& terminal) {
  const auto sample = pulldown::bench::SampleProcess(terminal.Pid());
  return sample ? static_cast<long>(sample->peakResidentKb) : -1;
}

std::optional<Figure> Listing(const std::string& menudemo, int entries) {
  const fs::path directory =
      fs::temp_directory_path() / ("pulldown-limits-" + std::to_string(entries));
  fs::remove_all(directory);
  fs::create_directories(directory);
  char name[32];
  for (int i = 0; i < entries; ++i) {
    std::snprintf(name, sizeof name, "F%06d.DAT", i);
    std::ofstream(directory / name);
  }
  TerminalOptions options;
  options.workingDirectory = directory.string();
  std::optional<Figure> figure;
  {
    PtyTerminal terminal(menudemo, options);
    if (terminal.WaitForText("Portfolio")) {
      terminal.Type("dd");
      if (terminal.WaitForText("Enter Mask")) {
        terminal.Settle(Milliseconds(50));
        const auto start = Clock::now();
        terminal.Enter();
        if (terminal.WaitForText("Hit Return to continue", Milliseconds(60000))) {
          figure = Figure{PeakKb(terminal),
                          std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
        }
      }
    }
  }
  fs::remove_all(directory);
  return figure;
}

std::optional<Figure> Terminal(const std::string& menudemo, int side, bool resized) {
  TerminalOptions options;
  options.columns = resized ? 80 : side;
  options.rows = resized ? 25 : side;
  PtyTerminal terminal(menudemo, options);
  if (!terminal.WaitForText("Portfolio")) return std::nullopt;
  terminal.Settle(Milliseconds(50));
  if (resized) {
    terminal.Resize(side, side);
    terminal.Settle(Milliseconds(100));
  }
  const auto start = Clock::now();
  // A key after the resize: the next frame is drawn at the new size.
  terminal.Type("d");
  if (!terminal.WaitForText("Directory")) return std::nullopt;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return Figure{PeakKb(terminal), ms};
}

// Prints the row; false when the target is missed.
bool Row(const char* what, const std::optional<Figure>& figure, const std::optional<Figure>& base,
         const char* timed) {
  if (!figure || !base) {
    std::printf("  %-40s  no answer\n", what);
    return false;
  }
  const long more = figure->peakKb - base->peakKb;
  std::printf("  %-40s %8ld kB  %+6ld kB  %-4s %8.0f ms %s\n", what, figure->peakKb, more,
              more <= kTargetKb ? "ok" : "OVER", figure->ms, timed);
  return more <= kTargetKb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MENUDEMO\n", argv[0]);
    return 2;
  }
  // The listing runs in a directory of its own.
  const std::string menudemo = fs::absolute(argv[1]).string();
  std::printf(
      "menudemo's peak resident memory at the limits (target: within %ld kB of the "
      "small case)\n",
      kTargetKb);
  std::printf("  %-40s %11s  %9s\n", "", "peak", "vs small");
  std::vector<std::string> missed;
  const auto row = [&](const char* what, const std::optional<Figure>& figure,
                       const std::optional<Figure>& base, const char* timed) {
    if (!Row(what, figure, base, timed)) missed.push_back(std::string("peak memory, ") + what);
  };
  const auto hundred = Listing(menudemo, 100);
  row("directory listing, 100 entries", hundred, hundred, "to list");
  row("directory listing, 100 000 entries", Listing(menudemo, 100000), hundred, "to list");
  const auto small = Terminal(menudemo, 80, false);
  row("terminal 80 x 25", small, small, "to a box");
  row("terminal 10 000 x 10 000", Terminal(menudemo, 10000, false), small, "to a box");
  row("terminal 65 535 x 65 535", Terminal(menudemo, 65535, false), small, "to a box");
  row("resized to 10 000 x 10 000", Terminal(menudemo, 10000, true), small, "to a box");
  row("resized to 65 535 x 65 535", Terminal(menudemo, 65535, true), small, "to a box");
  return pulldown::bench::ReportMissed(missed);
}
