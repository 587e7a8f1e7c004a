// Measures the terminal backend: what an idle polling loop costs, how many bytes a highlight
// move writes, how a burst of keys is presented and how often a held mouse button is answered
// (idle_bench times loops of work steps). Not a test: it prints figures beside their targets.
// The loops run in this same binary, started again in a pseudo-terminal.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "change_limit.h"
#include "pulldown/console/console.h"
#include "pulldown/console/cp437.h"
#include "pulldown/console/frame_writer.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/console/terminal.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"

namespace console = pulldown::console;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The process's CPU time to the nanosecond (getrusage counts in clock ticks on some kernels).
double CpuSeconds() {
  timespec spent{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

// The programs' loop: a key test, else a mouse poll, sleeping until input as they ask. 's'
// starts the measurement, 'e' ends it and reports its seconds, CPU seconds, idle waits and the
// polls that found a button held.
int IdleLoop(const std::string& report) {
  console::SetIdleSleep(console::IdleSleep::UntilInput);
  console::WriteText("idle loop ready");
  double cpu = 0;
  long held = 0;
  auto start = Clock::now();
  console::TerminalStatistics before;
  for (;;) {
    if (console::KeyWaiting()) {
      const std::uint8_t code = console::ReadKeyCode();
      if (code == 's') {
        cpu = CpuSeconds();
        held = 0;
        start = Clock::now();
        before = console::CurrentTerminalStatistics();
      } else if (code == 'e') {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto after = console::CurrentTerminalStatistics();
        std::ofstream(report) << seconds << ' ' << CpuSeconds() - cpu << ' '
                              << after.idleWaits - before.idleWaits << ' ' << held << '\n';
        return 0;
      }
    } else {
      console::MouseDriverRegisters regs;
      regs.ax = 3;
      console::CallMouseDriver(regs);
      if (regs.bx != 0) ++held;
    }
  }
}

// Echoes keys into a scrolling window with a counter above it; 'q' ends and reports the frames
// written since the first key.
int BurstLoop(const std::string& report) {
  console::WriteText("burst loop ready");
  console::SetWindow(1, 3, 80, 25);
  long framesAtFirstKey = -1;
  int keys = 0;
  for (;;) {
    if (!console::KeyWaiting()) continue;
    if (framesAtFirstKey < 0) framesAtFirstKey = console::CurrentTerminalStatistics().frames;
    const std::uint8_t code = console::ReadKeyCode();
    if (code == 'q') {
      std::ofstream(report) << console::CurrentTerminalStatistics().frames - framesAtFirstKey
                            << '\n';
      return 0;
    }
    console::WriteChar(code);
    ++keys;
    console::SetWindow(1, 1, 80, 1);
    console::WriteText(std::to_string(keys) + " keys  ");
    console::SetWindow(1, 3, 80, 25);
    console::MoveCursor((keys % 80) + 1, ((keys / 80) % 23) + 1);
  }
}

std::string Self() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "/proc/self/exe";
  return std::string(path, static_cast<std::size_t>(n));
}

std::string ReportPath(const std::string& name) {
  return "/tmp/terminal_bench_" + std::to_string(getpid()) + "_" + name;
}

// This binary started again in a pseudo-terminal as one of its loops (--idle, --burst),
// shown ready; its report file is removed with it.
struct Loop {
  explicit Loop(const std::string& name)
      : report(ReportPath(name)), terminal(Self(), Options(name, report)) {
    ready = terminal.WaitForText(name + " loop ready");
    if (!ready) std::printf("%s loop: did not start\n", name.c_str());
    terminal.Settle(milliseconds(500));
  }
  ~Loop() { std::remove(report.c_str()); }
  static pulldown::e2e::TerminalOptions Options(const std::string& name,
                                                const std::string& report) {
    pulldown::e2e::TerminalOptions options;
    options.arguments = {"--" + name, report};
    return options;
  }
  // 's', then `span` later 'e', and the end of the loop.
  void Measure(std::chrono::seconds span) {
    terminal.Type("s");
    std::this_thread::sleep_for(span);
    terminal.Type("e");
    terminal.WaitForExit();
  }
  std::string report;
  pulldown::e2e::PtyTerminal terminal;
  bool ready = false;
};

void MeasureIdle() {
  Loop loop("idle");
  if (!loop.ready) return;
  loop.Measure(std::chrono::seconds(3));
  double seconds = 0, cpu = 0, waits = 0;
  std::ifstream(loop.report) >> seconds >> cpu >> waits;
  std::printf(
      "idle polling loop over %.1f s: CPU %.3f %% of one core (target <= 0.02 %%), "
      "%.1f wake-ups per second (target <= 1)\n",
      seconds, 100.0 * cpu / seconds, waits / seconds);
}

void MeasureHeldButton() {
  Loop loop("idle");
  if (!loop.ready) return;
  loop.terminal.MousePress(10, 2);
  loop.Measure(std::chrono::seconds(1));
  double seconds = 0, cpu = 0, waits = -1, held = 0;
  std::ifstream(loop.report) >> seconds >> cpu >> waits >> held;
  std::printf(
      "mouse polls with a button held: %.0f per second, %.0f waits (target: none, a held "
      "button acts on every poll)\n",
      seconds > 0 ? held / seconds : 0.0, waits);
}

// A pull-down entry of 13 cells: the hot letter in its own colour, then the rest.
void DrawEntry(console::Screen& screen, int row, bool highlighted) {
  const std::string text = "2 Item Two   ";
  for (int i = 0; i < 13; ++i) {
    const int column = 10 + i;
    std::uint8_t attribute = highlighted ? 0x0F : 0x70;
    if (i == 0) attribute = highlighted ? 0x0E : 0x74;
    screen.Cells()[console::Screen::Offset(column, row)] =
        static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    screen.Cells()[console::Screen::Offset(column, row) + 1] = attribute;
  }
}

// A screen as the terminal would show it, the cursor where the frame writer leaves it.
pulldown::bench::ShownScreen Shown(const console::Screen& screen) {
  pulldown::bench::ShownScreen shown;
  for (int row = 1; row <= console::kRows; ++row)
    for (int column = 1; column <= console::kColumns; ++column)
      shown.cells[static_cast<std::size_t>((row - 1) * console::kColumns + column - 1)] = {
          pulldown::testing::Utf8(console::Cp437ToUnicode(screen.Glyph(column, row))),
          screen.Attribute(column, row)};
  const bool onFocus = !screen.CursorVisible() && screen.FocusColumn() != 0;
  shown.cursorColumn = onFocus ? screen.FocusColumn() : screen.CursorColumn();
  shown.cursorRow = onFocus ? screen.FocusRow() : screen.CursorRow();
  return shown;
}

void MeasureHighlightMove() {
  using Colours = console::TerminalProfile::Colours;
  using pulldown::bench::ColourEncoding;
  const struct {
    const char* name;
    Colours colours;
    ColourEncoding encoding;
  } encodings[] = {{"PC palette, 256 colours", Colours::Indexed256, ColourEncoding::Indexed256},
                   {"PC palette, direct colour", Colours::Direct, ColourEncoding::Direct},
                   {"the terminal's 16 colours", Colours::Sixteen, ColourEncoding::Sixteen}};
  for (const auto& encoding : encodings) {
    console::Screen screen;
    screen.SetCursorShape(0x20, 0);
    for (int row = 3; row <= 7; ++row) DrawEntry(screen, row, row == 4);
    screen.SetFocus(10, 4);
    console::TerminalProfile profile;
    profile.colours = encoding.colours;
    console::FrameWriter writer(profile);
    writer.Frame(screen);
    const console::Screen before = screen;
    DrawEntry(screen, 4, false);
    DrawEntry(screen, 5, true);
    screen.SetFocus(10, 5);
    const std::string frame = writer.Frame(screen);
    const std::size_t needed =
        pulldown::bench::ChangeLimit(Shown(before), Shown(screen), {}, encoding.encoding);
    std::printf(
        "highlight moving to the next 13-cell entry, %s: %zu bytes written, %zu strictly "
        "needed, %.2f times (target <= 1.2)\n",
        encoding.name, frame.size(), needed,
        static_cast<double>(frame.size()) / static_cast<double>(needed));
  }
}

void MeasureBurst() {
  constexpr int kKeys = 2000;
  Loop loop("burst");
  if (!loop.ready) return;
  pulldown::e2e::PtyTerminal& terminal = loop.terminal;
  std::string keys;
  for (int i = 0; i < kKeys; ++i) keys += static_cast<char>('a' + i % 16);
  const auto start = Clock::now();
  terminal.Write(keys);
  const bool shown = terminal.WaitForText(std::to_string(kKeys) + " keys");
  const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  terminal.Settle(milliseconds(300));
  // Esc alone: the backend waits for the rest of a sequence that never comes.
  const auto escStart = Clock::now();
  terminal.Esc();
  terminal.WaitForText(std::to_string(kKeys + 1) + " keys");
  const double escMs = std::chrono::duration<double, std::milli>(Clock::now() - escStart).count();
  terminal.Type("q");
  terminal.WaitForExit();
  long frames = -1;
  std::ifstream(loop.report) >> frames;
  std::printf("burst of %d keys: %ld frames (target <= 3), %s after %.1f ms (target 50 ms)\n",
              kKeys, frames - 1, shown ? "settled" : "NOT shown", elapsed);  // less the Esc's
  std::printf("Esc alone answered after %.1f ms (target about 25 ms)\n", escMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--idle") {
    const std::string report = argv[2];
    return console::RunOnTerminal([&] { return IdleLoop(report); });
  }
  if (argc == 3 && std::string(argv[1]) == "--burst") {
    const std::string report = argv[2];
    return console::RunOnTerminal([&] { return BurstLoop(report); });
  }
  MeasureHighlightMove();
  MeasureBurst();
  MeasureIdle();
  MeasureHeldButton();
  return 0;
}
