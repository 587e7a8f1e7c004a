#include "idle_loops.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "pulldown/console/console.h"
#include "pulldown/console/terminal.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

namespace pulldown::bench {
namespace {

namespace console = pulldown::console;
using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::milliseconds;

double Seconds(Clock::duration d) {
  return duration<double>(d).count();
}
double Milliseconds(Clock::duration d) {
  return duration<double, std::milli>(d).count();
}

// One step of work: `rounds` of arithmetic the compiler cannot drop.
void WorkStep(long rounds) {
  static volatile unsigned long sink = 0;
  unsigned long value = sink;
  for (long i = 0; i < rounds; ++i) value = value * 6364136223846793005UL + 1442695040888963407UL;
  sink = value;
}

// The rounds of arithmetic that take `microseconds` on this machine.
long RoundsFor(double microseconds) {
  long rounds = 1000;
  for (;;) {
    const auto start = Clock::now();
    WorkStep(rounds);
    const auto spent = Clock::now() - start;
    if (spent >= milliseconds(50))
      return std::max(1L, static_cast<long>(static_cast<double>(rounds) * microseconds * 1e-6 /
                                            Seconds(spent)));
    rounds *= 2;
  }
}

void KeyTest() {
  if (console::KeyWaiting()) console::ReadKeyCode();
}

// For each step length: the steps done in 1 s without and with a key test after each; then how
// long the shortest steps' loop, told to stop after 1 s, took to stop.
void Steps(std::ofstream& report) {
  const auto count = [](long rounds, bool testing) {
    long steps = 0;
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(1)) {
      WorkStep(rounds);
      ++steps;
      if (testing) KeyTest();
    }
    return steps;
  };
  const long shortest = RoundsFor(0.2);
  for (const long rounds : {shortest, RoundsFor(1), RoundsFor(3), RoundsFor(10)})
    report << count(rounds, false) << ' ' << count(rounds, true) << ' ';
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(1)) {
    WorkStep(shortest);
    KeyTest();
  }
  report << Seconds(Clock::now() - start) << '\n';
}

// A clock drawn every 100 ms for 3 s, `test` called between ticks: the ticks drawn and the
// latest of them, in ms.
void Clocked(std::ofstream& report, const std::function<void()>& test) {
  const auto start = Clock::now();
  auto next = start + milliseconds(100);
  int ticks = 0;
  double latest = 0;
  while (Clock::now() - start < std::chrono::seconds(3)) {
    test();
    const auto now = Clock::now();
    if (now < next) continue;
    latest = std::max(latest, Milliseconds(now - next));
    ++ticks;
    next += milliseconds(100);
    console::MoveCursor(1, 12);
    console::WriteText("tick " + std::to_string(ticks));
  }
  report << ticks << ' ' << latest << '\n';
}

// A one-title menu bar of the full edition, the mouse on, and a clock under it.
void MenuClock(std::ofstream& report) {
  InitialiseLibrary();
  MenuCount = 1;
  TitleHotKeys[1] = 'F';
  TitleTexts[1] = "ile";
  TitleColumns[1] = 3;
  SubMenu* file = Obtain<SubMenu>();
  file->Count = 1;
  file->Width = 6;
  file->HotKeys[1] = 'Q';
  file->Items[1] = "uit";
  SubMenus[1] = file;
  DrawMenuBar();
  MouseInit();
  Clocked(report, [] { HandleMenuInput(); });
  Release(SubMenus[1]);
}

// Waits 3 s for a key, testing for one and looking at the clock: how late it noticed, in ms.
void Notice(std::ofstream& report) {
  const auto start = Clock::now();
  for (;;) {
    KeyTest();
    const auto now = Clock::now();
    if (now - start >= std::chrono::seconds(3)) {
      report << Milliseconds(now - start - std::chrono::seconds(3)) << '\n';
      return;
    }
  }
}

// A pipe of the program's own, written 2 s into an idle loop: how long after the write the loop
// saw it, in ms.
void Descriptor(std::ofstream& report) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  console::WakeOnInput(pipeEnds[0]);
  std::atomic<Clock::rep> written{0};
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    written = Clock::now().time_since_epoch().count();
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], "x", 1);
  });
  for (;;) {
    KeyTest();
    const Clock::rep at = written;
    if (at != 0) {
      report << Milliseconds(Clock::now() - Clock::time_point(Clock::duration(at))) << '\n';
      break;
    }
  }
  writer.join();
  console::StopWakingOnInput(pipeEnds[0]);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

// Key tests alone for 13 s: the wake-ups a second over the last 3.
void Rest(std::ofstream& report) {
  const auto start = Clock::now();
  long marked = -1;
  for (;;) {
    KeyTest();
    const auto now = Clock::now();
    if (marked < 0 && now - start >= std::chrono::seconds(10))
      marked = console::CurrentTerminalStatistics().idleWaits;
    if (now - start >= std::chrono::seconds(13)) break;
  }
  report << static_cast<double>(console::CurrentTerminalStatistics().idleWaits - marked) / 3
         << '\n';
}

}  // namespace

int IdleLoops::Run(const std::string& mode, const std::string& path) {
  using Loop = void (*)(std::ofstream&);
  static const std::map<std::string, Loop> loops = {
      {"steps", Steps},
      {"clock", [](std::ofstream& r) { Clocked(r, KeyTest); }},
      {"menu-clock", MenuClock},
      {"notice", Notice},
      {"notice-spinning",
       [](std::ofstream& r) {
         console::SetIdleSleep(console::IdleSleep::Never);
         Notice(r);
       }},
      {"descriptor", Descriptor},
      {"rest", Rest},
  };
  const auto found = loops.find(mode);
  if (found == loops.end()) return 2;
  return console::RunOnTerminal([&] {
    std::ofstream report(path);
    console::WriteText(mode + " loop");
    found->second(report);
    return 0;
  });
}

}  // namespace pulldown::bench
