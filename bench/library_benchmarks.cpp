// Micro-benchmarks of the library's hot paths on menudemo's configuration, headless.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "menudemo_menus.h"
#include "pulldown/console/console.h"
#include "pulldown/console/frame_writer.h"
#include "pulldown/console/input_decoder.h"
#include "pulldown/operations.h"
#include "pulldown_testing/program_session.h"

namespace pulldown::bench {
namespace {

constexpr Character kEsc = 27;
constexpr Character kUp = 72;
constexpr Character kRight = 77;
constexpr Character kDown = 80;

// The library started with menudemo's menus on the bar, as after the program's start-up.
class MenudemoScreen {
 public:
  MenudemoScreen() {
    StoreMenudemoMenus();
    DrawMenuBar();
  }
  ~MenudemoScreen() { ReleaseMenudemoMenus(); }

 private:
  testing::ProgramSession session_;
};

// On a shared machine the fastest repetition is the closest to the code's own cost.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void PlainCopy(benchmark::State& state) {
  std::array<std::uint8_t, kScreenImageBytes> from{}, to{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), kScreenImageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenImageBytes);
}
BENCHMARK(PlainCopy)->Name("plain 4000-byte copy")->ComputeStatistics("min", Fastest);

// The same copies SaveScreen and RestoreScreen make, between the same buffers.
void PlainCopyOfTheScreen(benchmark::State& state) {
  MenudemoScreen screen;
  std::uint8_t* cells = console::CellBuffer();
  for (auto _ : state) {
    std::memcpy(SaveStack, cells, kScreenImageBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenImageBytes);
}
BENCHMARK(PlainCopyOfTheScreen)
    ->Name("plain copy, screen to save slot")
    ->ComputeStatistics("min", Fastest);

// Both copies of a save and a restore, without the library around them.
void PlainCopiesThereAndBack(benchmark::State& state) {
  MenudemoScreen screen;
  std::uint8_t* cells = console::CellBuffer();
  for (auto _ : state) {
    std::memcpy(SaveStack, cells, kScreenImageBytes);
    benchmark::ClobberMemory();
    std::memcpy(cells, SaveStack, kScreenImageBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kScreenImageBytes);
}
BENCHMARK(PlainCopiesThereAndBack)
    ->Name("plain copies, screen to slot and back")
    ->ComputeStatistics("min", Fastest);

void SaveAndRestore(benchmark::State& state) {
  MenudemoScreen screen;
  for (auto _ : state) {
    SaveScreen();
    RestoreScreen();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenImageBytes);
}
BENCHMARK(SaveAndRestore)->Name("SaveScreen + RestoreScreen")->ComputeStatistics("min", Fastest);

void MenuBar(benchmark::State& state) {
  MenudemoScreen screen;
  for (auto _ : state) {
    DrawMenuBar();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MenuBar)->Name("DrawMenuBar")->ComputeStatistics("min", Fastest);

void OpenAndCloseBox(benchmark::State& state) {
  MenudemoScreen screen;
  for (auto _ : state) {
    MenuKey('D');
    MenuKey(kEsc);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OpenAndCloseBox)->Name("open and close the Disk box")->ComputeStatistics("min", Fastest);

void SwitchBox(benchmark::State& state) {
  MenudemoScreen screen;
  MenuKey('D');
  for (auto _ : state) {
    MenuExtendedKey(kRight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SwitchBox)->Name("switch boxes (Right)")->ComputeStatistics("min", Fastest);

void HighlightMove(benchmark::State& state) {
  MenudemoScreen screen;
  MenuKey('D');
  bool down = true;
  for (auto _ : state) {
    MenuExtendedKey(down ? kDown : kUp);
    down = !down;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(HighlightMove)->Name("highlight move (Down/Up)")->ComputeStatistics("min", Fastest);

// A highlight move presented: the frame writer diffs the screen against what it last wrote and
// returns the bytes for the changed cells.
void PresentHighlightMove(benchmark::State& state) {
  MenudemoScreen screen;
  MenuKey('D');
  console::FrameWriter writer(console::TerminalProfile{});
  std::size_t bytes = writer.Frame(console::TheScreen()).size();
  bool down = true;
  for (auto _ : state) {
    MenuExtendedKey(down ? kDown : kUp);
    down = !down;
    const std::string frame = writer.Frame(console::TheScreen());
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(PresentHighlightMove)
    ->Name("highlight move, presented")
    ->ComputeStatistics("min", Fastest);

// A whole first frame: the writer knows nothing of the terminal yet.
void PresentFirstFrame(benchmark::State& state) {
  MenudemoScreen screen;
  std::size_t bytes = 0;
  for (auto _ : state) {
    console::FrameWriter writer(console::TerminalProfile{});
    const std::string frame = writer.Frame(console::TheScreen());
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(PresentFirstFrame)->Name("first frame, presented")->ComputeStatistics("min", Fastest);

// The terminal's bytes for a burst of 2001 arrow keys, as one read, decoded into keys.
void DecodeArrowBurst(benchmark::State& state) {
  constexpr int kKeys = 2001;
  std::string burst;
  for (int i = 0; i < kKeys; ++i) burst += i % 2 == 0 ? "\x1b[B" : "\x1bOA";
  console::InputDecoder decoder(
      {{"\x1bOA", console::TerminalKey::Up}, {"\x1bOB", console::TerminalKey::Down}});
  std::vector<console::TerminalInput> events;
  for (auto _ : state) {
    events.clear();
    decoder.Feed(burst, events);
    benchmark::DoNotOptimize(events.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kKeys);
}
BENCHMARK(DecodeArrowBurst)
    ->Name("decode a burst of 2001 arrow keys")
    ->ComputeStatistics("min", Fastest);

// SaveScreen + RestoreScreen and the two plain copies it makes (the screen to the save slot and
// back) timed in alternating batches, so both see the same load on a shared machine; the
// fastest batch of each, in nanoseconds per operation.
struct Interleaved {
  double pair = 0, copies = 0;
};

Interleaved TimeInterleaved() {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatches = 2000, kPerBatch = 64;
  MenudemoScreen screen;
  std::uint8_t* cells = console::CellBuffer();
  double bestPair = 1e300, bestCopies = 1e300;
  for (int batch = 0; batch < kBatches; ++batch) {
    auto start = Clock::now();
    for (int i = 0; i < kPerBatch; ++i) {
      SaveScreen();
      RestoreScreen();
      benchmark::ClobberMemory();
    }
    bestPair =
        std::min(bestPair, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    start = Clock::now();
    for (int i = 0; i < kPerBatch; ++i) {
      std::memcpy(SaveStack, cells, kScreenImageBytes);
      benchmark::ClobberMemory();
      std::memcpy(cells, SaveStack, kScreenImageBytes);
      benchmark::ClobberMemory();
    }
    bestCopies = std::min(bestCopies,
                          std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return {bestPair / kPerBatch, bestCopies / kPerBatch};
}

// Prints the usual table, then the targets that compare one benchmark with another.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  explicit TargetReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration && runs.size() == 1)
        nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        nanoseconds_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void PrintTargets(const Interleaved& interleaved) const {
    char line[200];
    std::snprintf(
        line, sizeof line,
        "\nInterleaved batches: SaveScreen + RestoreScreen %.1f ns, two plain copies %.1f ns\n"
        "SaveScreen + RestoreScreen / two plain copies %6.2fx   target <= 1.1x   %s\n",
        interleaved.pair, interleaved.copies, interleaved.pair / interleaved.copies,
        interleaved.pair <= 1.1 * interleaved.copies ? "met" : "MISSED");
    GetOutputStream() << line << std::flush;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace
}  // namespace pulldown::bench

// Five repetitions unless the command line says otherwise: the machine is shared.
int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  if (std::none_of(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_repetitions");
      })) {
    arguments.insert(arguments.begin() + 1, {repetitions, aggregatesOnly});
  }
  const bool plainFormat = std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
    return std::string_view(a).starts_with("--benchmark_format=") &&
           std::string_view(a) != "--benchmark_format=console";
  });
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (plainFormat) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The interleaved timings as two more rows, for readers of the CSV.
    const pulldown::bench::Interleaved interleaved = pulldown::bench::TimeInterleaved();
    std::printf("\"SaveScreen + RestoreScreen, interleaved_min\",1,%g,%g,ns,,,,,\n",
                interleaved.pair, interleaved.pair);
    std::printf("\"two plain copies, screen to slot and back, interleaved_min\",1,%g,%g,ns,,,,,\n",
                interleaved.copies, interleaved.copies);
    return 0;
  }
  pulldown::bench::TargetReporter reporter(isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintTargets(pulldown::bench::TimeInterleaved());
  return 0;
}
