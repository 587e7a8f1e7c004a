// The benchmark driver: menudemo and dialog --menu in an 80 x 25 pseudo-terminal, step by step,
// with the least bytes each change needs and the targets beside the figures; key_floor (raw mode,
// a blocking read, a frame's write for each key) gives the floor for the CPU a key costs.
//
//   pulldown_bench --menudemo PATH [--dialog PATH | --missing dialog] [--micro PATH]
//                  [--floor PATH] [--runs N]
//
// Ends with the targets missed, in one line, and status 1 when any was.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "missed_targets.h"
#include "program_run.h"

namespace pulldown::bench {
namespace {

using std::chrono::milliseconds;
using Terminal = e2e::PtyTerminal;

// Each idle figure is measured over this span. RunMenudemo with idle spans waits through it twice,
// so three seconds here add six to every run of menudemo.
constexpr auto kIdleSpan = milliseconds(3000);
// Odd on purpose of the count: keys start with Down, so 2001 are 1001 Down and 1000 Up, and the
// highlight ends one entry away from where it began. The step name "burst of 2001 Down/Up" spells
// the number out in RunMenudemo, RunDialog and PrintTargets, so change them together.
constexpr int kBurstKeys = 2001;
// The figure name "keys 100 ms apart" repeats this value as text wherever it is stored or looked
// up; a new spacing needs the new name in all those places.
constexpr auto kKeySpacing = milliseconds(100);
// Keep this a multiple of kKeyTurns, because Turn divides with integers and would drop a
// remainder. 40 keys in 4 turns are 10 each, and an even 10 makes each turn start with Down and
// hold as many Ups as Downs.
constexpr int kSpacedKeys = 40;
constexpr int kKeyTurns = 4;  // menudemo's spaced keys and the floor's, taken in turns

// Each figure of every run, by name; the report shows medians.
class Figures {
 public:
  void Add(const std::string& name, double value) { values_[name].push_back(value); }
  // A step's name is kept once, at its first run, so PrintSteps can follow the order of the run;
  // the map alone would give the names sorted. The figures go in under "step/figure" keys, which
  // PrintTargets and WorstRatio build again as strings.
  void AddStep(const std::string& step, const StepFigures& f) {
    if (std::find(steps_.begin(), steps_.end(), step) == steps_.end()) steps_.push_back(step);
    Add(step + "/bytes", static_cast<double>(f.bytes));
    Add(step + "/limit", static_cast<double>(f.limit));
    Add(step + "/least", static_cast<double>(f.least));
    // A step that never settled is stored as NaN rather than left out, so Median gives NaN for it
    // and one failed run cannot hide behind the good ones.
    Add(step + "/settle", f.settleMs.value_or(NAN));
    Add(step + "/cpu", f.cpuMs);
    Add(step + "/writes", static_cast<double>(f.writeCalls));
  }
  // NaN when the figure was never measured or a run had no answer.
  double Median(const std::string& name) const {
    // A find, not an index, because the method is const and asking for an unknown name must not
    // create it.
    const auto found = values_.find(name);
    if (found == values_.end() || found->second.empty()) return NAN;
    std::vector<double> v = found->second;
    // This has to come before the sort: NaN compares false with everything, which breaks the
    // ordering std::sort relies on.
    if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); })) return NAN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // The middle value, or the mean of the two middle ones: 3, 1, 2 gives 2, and 1, 2, 4, 9 gives
    // (2 + 4) / 2 = 3.
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  const std::vector<std::string>& Steps() const { return steps_; }

 private:
  std::map<std::string, std::vector<double>> values_;
  std::vector<std::string> steps_;
};

// Down is ESC O B in application mode and ESC [ B otherwise. The mode is read at the moment of the
// call, so build keys only once the program has set up its terminal.
std::string CursorKey(Terminal& t, char final) {
  return std::string(t.Modes().applicationCursorKeys ? "\x1bO" : "\x1b[") + final;
}

// All the keys in one string, so that Flood gets them as a single input instead of key by key.
std::string Burst(Terminal& t) {
  std::string keys;
  for (int i = 0; i < kBurstKeys; ++i) keys += CursorKey(t, i % 2 == 0 ? 'B' : 'A');
  return keys;
}

// Down and Up in turn, kSpacedKeys of them.
std::vector<std::string> SpacedKeys(Terminal& t) {
  // One string per key, unlike Burst, so that CpuPerSpacedKey can space them out and Turn can
  // split them between turns.
  std::vector<std::string> keys;
  for (int i = 0; i < kSpacedKeys; ++i) keys.push_back(CursorKey(t, i % 2 == 0 ? 'B' : 'A'));
  return keys;
}

// The bytes go out in one write, so "dd" is two keypresses that arrive together and are measured
// as one step.
void Key(Terminal& t, std::string_view bytes) {
  t.Write(bytes);
}

// menudemo, from its start to Quit, in the PC palette (the terminal types have 256 colours);
// the idle figures only where asked for.
void RunMenudemo(const std::string& path, Figures& figures, const std::string& term,
                 bool withIdleSpans) {
  // One process serves all the steps below, and each starts from the screen the step before it
  // left. Adding, removing or moving a step changes what the later keys act on.
  ProgramRun run(path, {}, ColourEncoding::Indexed256, {{"TERM", term}});
  figures.AddStep("start", run.Start());
  const auto step = [&](const std::string& name, const std::function<void(Terminal&)>& input,
                        ProgramRun::Expect expect = ProgramRun::Expect::Output) {
    // Setting the variable to anything, even nothing, names each step as it starts. The names go
    // to stderr, which keeps the report on stdout unchanged.
    if (std::getenv("PULLDOWN_BENCH_TRACE") != nullptr)
      std::fprintf(stderr, "=== %s\n", name.c_str());
    const StepFigures f = run.Step(input, expect);
    figures.AddStep(name, f);
    return f;
  };
  // When the spans are not wanted, nothing is stored and the median of these figures is NaN. That
  // suits the tmux run, whose idle figures PrintTargets does not read.
  const auto idle = [&](const std::string& name) {
    if (!withIdleSpans) return;
    const IdleFigures f = run.Idle(kIdleSpan);
    figures.Add(name + "/cpu%", f.cpuPercent);
    figures.Add(name + "/wakeups", f.wakeupsPerSecond);
  };

  idle("idle at the bar");
  step("open the Disk box (D)", [](Terminal& t) { Key(t, "d"); });
  idle("idle with a box open");
  step("highlight move (Down)", [](Terminal& t) { t.Down(); });
  step("switch boxes (Right)", [](Terminal& t) { t.Right(); });
  // The keys are built here, with the program running, because CursorKey needs its current cursor
  // key mode.
  const StepFigures burst = run.Flood(Burst(run.Terminal()));
  figures.AddStep("burst of 2001 Down/Up", burst);
  // Settle time is in milliseconds: 2001 keys settled in 10 ms are 2001 / 0.01 = 200100 keys per
  // second. Without a settle time there is nothing to divide by, so no rate is stored.
  if (burst.settleMs) figures.Add("burst/keys per second", kBurstKeys / (*burst.settleMs / 1000));
  step("lone Esc (box closes)", [](Terminal& t) { t.Esc(); });
  step("open the Edit box (E)", [](Terminal& t) { Key(t, "e"); });
  step("open a pop-up (entry 2)", [](Terminal& t) { Key(t, "2"); });
  step("close the pop-up (entry 3)", [](Terminal& t) { Key(t, "3"); });
  step("open the Edit box again", [](Terminal& t) { Key(t, "e"); });
  step("open a pop-up (entry 1)", [](Terminal& t) { Key(t, "1"); });
  step("pop-up closes, result opens", [](Terminal& t) { t.Enter(); });
  step("close the result window", [](Terminal& t) { t.Enter(); });
  step("mask prompt (D, D)", [](Terminal& t) { Key(t, "dd"); });
  step("directory page (Enter)", [](Terminal& t) { t.Enter(); });
  step("close the directory page", [](Terminal& t) { t.Enter(); });
  step("mouse press on Disk", [](Terminal& t) { t.MousePress(25, 2); });
  // A release is meant to leave the screen as it is, so this step expects no output, where the
  // default would expect some.
  step(
      "mouse release", [](Terminal& t) { t.MouseRelease(25, 2); }, ProgramRun::Expect::Nothing);
  // Read after the other steps, so the peak covers them, and before Quit, while there is still a
  // process to ask.
  figures.Add("peak memory kB", static_cast<double>(run.PeakKb()));
  // WorstRatio leaves this step out by the start of its name, "Quit"; keep that prefix if the step
  // is renamed.
  step(
      "Quit (Q)", [](Terminal& t) { Key(t, "q"); }, ProgramRun::Expect::Exit);
}

// The same moves in the terminal's own 16 colours, for comparison.
void RunMenudemoInTerminalColours(const std::string& path, Figures& figures) {
  // These steps share the Figures object of the xterm-256color run. The "16 colours: " prefix
  // keeps their values out of the medians of the steps with the same moves, while WorstRatio still
  // takes them in.
  ProgramRun run(path, {}, ColourEncoding::Sixteen, {{"PULLDOWN_PALETTE", "terminal"}});
  figures.AddStep("16 colours: open the Disk box (D)", run.Step([](Terminal& t) { Key(t, "d"); }));
  figures.AddStep("16 colours: highlight move (Down)", run.Step([](Terminal& t) { t.Down(); }));
  run.Step([](Terminal& t) { Key(t, "q"); }, ProgramRun::Expect::Exit);
}

// Esc where the terminal has the keyboard protocol (CSI 27 u, no wait), and the start and Esc
// in a terminal that answers no query at all.
void RunMenudemoKeyboards(const std::string& path, Figures& figures) {
  using Answers = e2e::TerminalOptions::Answers;
  // The box is opened first so that Esc has something to close. Opening and quitting are not
  // recorded, as they are only the way to the measured key.
  ProgramRun protocol(path, {}, ColourEncoding::Indexed256, {}, Answers::WithKeyboardProtocol);
  protocol.Step([](Terminal& t) { Key(t, "d"); });
  figures.AddStep("protocol: Esc as CSI 27 u", protocol.Step([](Terminal& t) { t.Esc(); }));
  protocol.Step([](Terminal& t) { Key(t, "q"); }, ProgramRun::Expect::Exit);

  // A second process, since the start itself is measured here: the program has to meet a terminal
  // that stays silent from its first query.
  ProgramRun silent(path, {}, ColourEncoding::Indexed256, {}, Answers::Nothing);
  figures.AddStep("silent terminal: start", silent.Start());
  silent.Step([](Terminal& t) { Key(t, "d"); });
  figures.AddStep("silent terminal: lone Esc", silent.Step([](Terminal& t) { t.Esc(); }));
  silent.Step([](Terminal& t) { Key(t, "q"); }, ProgramRun::Expect::Exit);
}

// dialog --menu with five entries, on the steps it has.
void RunDialog(const std::string& path, Figures& figures) {
  // Steps and figures comparable with menudemo's carry the same names, which is how PrintTargets
  // finds both sides of a row; that is why a menu without a bar has figures for "idle at the bar".
  // The two zeros let dialog choose its height and width.
  ProgramRun run(path, {"--menu", "Choose an entry", "0", "0", "5", "1", "Menu Item 1", "2",
                        "Menu Item 2", "3", "Menu Item 3", "4", "Menu Item 4", "5", "Menu Item 5"});
  figures.AddStep("start", run.Start());
  const IdleFigures idle = run.Idle(kIdleSpan);
  figures.Add("idle at the bar/cpu%", idle.cpuPercent);
  figures.Add("idle at the bar/wakeups", idle.wakeupsPerSecond);
  // 20 Down and 20 Up leave the highlight on the entry it started from, so the single move
  // measured next is an ordinary one.
  figures.Add("keys 100 ms apart/cpu us",
              run.CpuPerSpacedKey(SpacedKeys(run.Terminal()), kKeySpacing));
  figures.AddStep("highlight move (Down)", run.Step([](Terminal& t) { t.Down(); }));
  const StepFigures burst = run.Flood(Burst(run.Terminal()));
  figures.AddStep("burst of 2001 Down/Up", burst);
  if (burst.settleMs) figures.Add("burst/keys per second", kBurstKeys / (*burst.settleMs / 1000));
  figures.Add("peak memory kB", static_cast<double>(run.PeakKb()));
  // Esc ends dialog instead of closing a box, so the step expects an exit and has a name of its
  // own. PrintTargets sets it beside menudemo's "lone Esc (box closes)".
  figures.AddStep("lone Esc (dialog ends)",
                  run.Step([](Terminal& t) { t.Esc(); }, ProgramRun::Expect::Exit));
}

// cat on a raw terminal, which reads each key and writes it back, measured by the same code.
void RunCat(Figures& figures) {
  // Raw mode without echo hands over each byte at once and leaves the writing back to cat alone.
  // With exec, cat takes over the shell's process, so its CPU time is counted under the process
  // that was started.
  ProgramRun run("/bin/sh", {"-c", "stty raw -echo; printf x; exec cat"});
  figures.Add("keys 100 ms apart/cpu us",
              run.CpuPerSpacedKey(SpacedKeys(run.Terminal()), kKeySpacing));
}

// One turn of `keys`: the turn-th of kKeyTurns equal parts.
std::vector<std::string> Turn(const std::vector<std::string>& keys, int turn) {
  // With 40 keys a part is 10, so turn 2 is the keys from 20 up to but not including 30. Turns run
  // from 0 to kKeyTurns - 1; a higher one would reach past the end.
  const auto size = static_cast<std::ptrdiff_t>(keys.size()) / kKeyTurns;
  return {keys.begin() + turn * size, keys.begin() + (turn + 1) * size};
}

// Typed keys with a box open beside the floor for a key (raw mode, a blocking read and one
// write of `bytes` for each key), both running, in turns of a few keys each: a key's cost moves
// with what else the machine runs far more than between the two, and in turns the two see the
// machine alike. Each run's ratio is kept.
void RunKeyCost(const std::string& menudemo, const std::string& floorProgram, double bytes,
                Figures& pulldown, Figures& floor) {
  ProgramRun run(menudemo, {}, ColourEncoding::Indexed256, {{"TERM", "xterm-256color"}});
  // Opens the Disk box, so that the Down and Up keys below move a highlight.
  run.Step([](Terminal& t) { Key(t, "d"); });
  std::unique_ptr<ProgramRun> floorRun;
  // The floor writes as many bytes per key as a highlight move took, by the median so far: 57.5 is
  // passed as "58". With no such median it gets 100.
  if (!floorProgram.empty())
    floorRun = std::make_unique<ProgramRun>(
        floorProgram,
        std::vector<std::string>{std::to_string(std::lround(std::isnan(bytes) ? 100 : bytes))});
  // Both programs get the same bytes, in the form menudemo's terminal asks for.
  const std::vector<std::string> keys = SpacedKeys(run.Terminal());
  double perKey = 0, floorPerKey = 0;
  for (int turn = 0; turn < kKeyTurns; ++turn) {
    // The turns have equal numbers of keys, so adding a quarter of each gives the plain mean: 8,
    // 10, 9 and 13 us make 10 us per key.
    perKey += run.CpuPerSpacedKey(Turn(keys, turn), kKeySpacing) / kKeyTurns;
    if (floorRun)
      floorPerKey += floorRun->CpuPerSpacedKey(Turn(keys, turn), kKeySpacing) / kKeyTurns;
  }
  run.Step([](Terminal& t) { t.Esc(); });
  run.Step([](Terminal& t) { Key(t, "q"); }, ProgramRun::Expect::Exit);
  pulldown.Add("keys 100 ms apart/cpu us", perKey);
  // Without a floor program menudemo's own figure is still kept, and PrintTargets leaves out the
  // two floor rows.
  if (!floorRun) return;
  floor.Add("keys 100 ms apart/cpu us", floorPerKey);
  // The ratio is taken within a run and the median over those ratios. Runs of 60/50, 90/60 and
  // 55/40 give 1.2, 1.5 and 1.375, so 1.375 is reported, where dividing the medians would give
  // 60/50 = 1.2.
  pulldown.Add("keys 100 ms apart/times the floor", perKey / floorPerKey);
}

// NaN, the mark of a figure without a value, prints as "none"; otherwise the value is rounded to
// the decimals asked for, so 1234.56 with 0 decimals is "1235".
std::string Number(double value, int decimals = 1) {
  if (std::isnan(value)) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The worst ratio of bytes to the least over the steps that wrote a frame (Quit's bytes give
// the terminal back).
double WorstRatio(const Figures& f) {
  double worst = 0;
  for (const std::string& s : f.Steps()) {
    if (s.starts_with("Quit")) continue;
    const double bytes = f.Median(s + "/bytes"), least = f.Median(s + "/least");
    // Both tests are false for NaN, so unanswered steps are passed over, as are those where
    // nothing had to change, such as the mouse release. 60 bytes against 50 and 90 against 80 give
    // 1.2 and 1.125, and 1.2 is kept.
    if (bytes > 0 && least > 0) worst = std::max(worst, bytes / least);
  }
  return worst;
}

void PrintSteps(const std::string& title, const Figures& f, int runs) {
  std::printf("\n%s, 80x25 pseudo-terminal, medians of %d runs\n", title.c_str(), runs);
  std::printf("%-30s %7s %7s %7s %7s %10s %8s %7s\n", "step", "bytes", "least", "x least", "limit",
              "settle ms", "CPU ms", "writes");
  for (const std::string& s : f.Steps()) {
    const double bytes = f.Median(s + "/bytes"), least = f.Median(s + "/least");
    // The column widths must match the heading's above. A least of zero or NaN fails the test and
    // shows "-", which avoids a division by zero.
    std::printf("%-30s %7s %7s %7s %7s %10s %8s %7s\n", s.c_str(), Number(bytes, 0).c_str(),
                Number(least, 0).c_str(), least > 0 ? Number(bytes / least, 2).c_str() : "-",
                Number(f.Median(s + "/limit"), 0).c_str(),
                Number(f.Median(s + "/settle"), 2).c_str(), Number(f.Median(s + "/cpu"), 2).c_str(),
                Number(f.Median(s + "/writes"), 0).c_str());
  }
}

// The figures of the micro-benchmarks, in nanoseconds, by name.
std::map<std::string, double> RunMicroBenchmarks(const std::string& path) {
  // Names map to times; the map stays empty when the command cannot be started, and PrintTargets
  // then has no rows to add for it.
  std::map<std::string, double> ns;
  // The quotes keep a path with spaces in one piece for the shell, and stderr is dropped so that
  // only the CSV is read.
  const std::string command = "'" + path + "' --benchmark_format=csv 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ns;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // "name_min",iterations,real_time,cpu_time,time_unit,...
    std::string text(line);
    // Result rows begin with a quoted name; the CSV heading and other lines do not, and are
    // skipped.
    if (text.empty() || text[0] != '"') continue;
    const auto close = text.find('"', 1);
    std::string name = text.substr(1, close - 1);
    // Only the minimum over the repetitions is used, the figure least disturbed by other work on
    // the machine. The four characters of "_min" are then cut off, so lookups use the bare
    // benchmark name.
    if (!name.ends_with("_min")) continue;
    name.resize(name.size() - 4);
    std::vector<std::string> fields;
    // Starts past the closing quote and the comma after it. From "Copy_min",5,12.5,12.4,ns the
    // fields are 5, 12.5, 12.4 and ns, so index 1 is the real time and index 3 its unit.
    std::size_t at = close + 2;
    while (at <= text.size()) {
      const auto comma = text.find(',', at);
      fields.push_back(
          text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    if (fields.size() < 4) continue;
    const double value = std::atof(fields[1].c_str());
    const std::string unit = fields[3];
    // Everything is brought to nanoseconds: 12.5 with unit us becomes 12500. A unit not listed
    // counts as nanoseconds already.
    ns[name] = value * (unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1);
  }
  pclose(pipe);
  return ns;
}

// Prints as it goes: the constructor writes the heading and each Row its line, so the order of
// calls is the order of the report. The names of missed targets are gathered on the way for the
// closing line.
class TargetTable {
 public:
  // A peer not installed has its column headed so.
  explicit TargetTable(bool peerMissing) {
    std::printf("\nTargets (Pulldown is menudemo; dialog is dialog --menu with five entries%s)\n",
                peerMissing ? ", not installed here" : "");
    std::printf("%-46s %10s %13s %8s  %-28s %s\n", "figure", "Pulldown",
                peerMissing ? "not installed" : "dialog", "ratio", "target", "");
  }
  // `met` has three states: no value for a row that only informs, true for "met", false for
  // "MISSED". Only false adds to the missed list.
  void Row(const std::string& figure, double pulldown, double dialog, const std::string& target,
           std::optional<bool> met, int decimals = 1) {
    // The ratio needs both sides and a divisor other than zero: 3 against 4 shows 0.75, anything
    // incomplete shows "-".
    const std::string ratio = std::isnan(dialog) || std::isnan(pulldown) || dialog == 0
                                  ? "-"
                                  : Number(pulldown / dialog, 2);
    std::printf(
        "%-46s %10s %13s %8s  %-28s %s\n", figure.c_str(), Number(pulldown, decimals).c_str(),
        std::isnan(dialog) ? "-" : Number(dialog, decimals).c_str(), ratio.c_str(), target.c_str(),
        !met   ? ""
        : *met ? "met"
               : "MISSED");
    // Rows indented under another have leading spaces in their label, which are cut from the name
    // in the list. The label must hold something besides spaces.
    if (met && !*met) missed_.push_back(figure.substr(figure.find_first_not_of(' ')));
  }
  const std::vector<std::string>& Missed() const { return missed_; }

 private:
  std::vector<std::string> missed_;
};

// A figure without a value, or without a limit to hold it against, counts as missed, not as
// untested. Callers that want no verdict pass std::nullopt to Row themselves.
std::optional<bool> AtMost(double value, double limit) {
  if (std::isnan(value) || std::isnan(limit)) return false;
  return value <= limit;
}

// Prints the targets; returns those missed.
std::vector<std::string> PrintTargets(const Figures& p, const Figures& tmux, const Figures& d,
                                      const Figures& cat, const Figures& floor, bool peerMissing,
                                      const std::map<std::string, double>& micro) {
  TargetTable table(peerMissing);
  const double start = p.Median("start/settle"), dialogStart = d.Median("start/settle");
  // The target is dialog's own time, so without a measured dialog the row carries no verdict;
  // AtMost would call it missed.
  table.Row("start to first settled frame (ms)", start, dialogStart, "<= dialog's",
            std::isnan(dialogStart) ? std::nullopt : AtMost(start, dialogStart), 2);
  for (const char* place : {"idle at the bar", "idle with a box open"}) {
    const std::string name = place;
    // dialog is measured idle in one state only, so the row for an open box has no peer figure.
    const bool dialogToo = name == "idle at the bar";
    table.Row(name + ": CPU (% of a core)", p.Median(name + "/cpu%"),
              dialogToo ? d.Median(name + "/cpu%") : NAN, "<= 0.02 %",
              AtMost(p.Median(name + "/cpu%"), 0.02), 3);
    table.Row(name + ": wake-ups per second", p.Median(name + "/wakeups"),
              dialogToo ? d.Median(name + "/wakeups") : NAN, "<= 1",
              AtMost(p.Median(name + "/wakeups"), 1));
  }
  table.Row("keys typed 100 ms apart: CPU per key (us)", p.Median("keys 100 ms apart/cpu us"),
            d.Median("keys 100 ms apart/cpu us"), "<= 50",
            AtMost(p.Median("keys 100 ms apart/cpu us"), 50), 0);
  table.Row("  (the same keys to cat on a raw terminal)", cat.Median("keys 100 ms apart/cpu us"),
            NAN, "", std::nullopt, 0);
  const double keyFloor = floor.Median("keys 100 ms apart/cpu us");
  if (!std::isnan(keyFloor)) {
    table.Row("  the floor: raw, blocking read, a frame's write", keyFloor, NAN, "", std::nullopt,
              0);
    // This is the median of the ratios RunKeyCost stored for each run, so it can differ from the
    // quotient of the two medians printed above it.
    const double times = p.Median("keys 100 ms apart/times the floor");
    table.Row("  CPU per key / the floor's (each run's)", times, NAN, "<= 1.5", AtMost(times, 1.5),
              2);
  }
  // The limit moves with the least of the step itself: a least of 50 allows 60 bytes. The text
  // shows whole numbers but the test does not round, so for a least of 57 it prints 68 and
  // compares with 68.4.
  const auto bytesRow = [&](const std::string& label, const std::string& step, bool dialogToo) {
    const double bytes = p.Median(step + "/bytes"), least = p.Median(step + "/least");
    char target[64];
    std::snprintf(target, sizeof target, "<= 1.2 x least %.0f = %.0f", least, 1.2 * least);
    table.Row("bytes: " + label, bytes, dialogToo ? d.Median(step + "/bytes") : NAN, target,
              AtMost(bytes, 1.2 * least), 0);
  };
  // The tmux run has its own row because the least depends on what the terminal's entry offers. A
  // set without steps, as when menudemo was not given, gets no row.
  for (const auto& [term, figures] : {std::pair{"xterm-256color", &p}, {"tmux-256color", &tmux}})
    if (!figures->Steps().empty())
      table.Row(std::string("bytes / least, worst step, ") + term, WorstRatio(*figures), NAN,
                "<= 1.2", AtMost(WorstRatio(*figures), 1.2), 2);
  // Before the frame writer used erasing, repeats and line feeds, xterm-256color took 2539
  // and 1123 bytes.
  table.Row("bytes: start screen (before: 2539)", p.Median("start/bytes"), NAN, "<= 2539 / 3",
            AtMost(p.Median("start/bytes"), 2539.0 / 3), 0);
  table.Row("bytes: result window closed (before: 1123)", p.Median("close the result window/bytes"),
            NAN, "<= 1123 / 3", AtMost(p.Median("close the result window/bytes"), 1123.0 / 3), 0);
  bytesRow("highlight move", "highlight move (Down)", true);
  bytesRow("highlight move, 16 colours", "16 colours: highlight move (Down)", false);
  if (!std::isnan(d.Median("highlight move (Down)/least")))
    table.Row("  (dialog's own least for its move)", NAN, d.Median("highlight move (Down)/least"),
              "", std::nullopt, 0);
  bytesRow("box opened", "open the Disk box (D)", false);
  bytesRow("box opened, 16 colours", "16 colours: open the Disk box (D)", false);
  bytesRow("box switched", "switch boxes (Right)", false);
  bytesRow("box closed (Esc)", "lone Esc (box closes)", false);
  bytesRow("pop-up opened", "open a pop-up (entry 2)", false);
  bytesRow("pop-up closed", "close the pop-up (entry 3)", false);
  bytesRow("result window opened", "pop-up closes, result opens", false);
  bytesRow("result window closed", "close the result window", false);
  const std::string burst = "burst of 2001 Down/Up";
  table.Row("burst: frames (write calls)", p.Median(burst + "/writes"), d.Median(burst + "/writes"),
            "<= 3", AtMost(p.Median(burst + "/writes"), 3), 0);
  const double oneMove = p.Median("highlight move (Down)/bytes"),
               dialogMove = d.Median("highlight move (Down)/bytes");
  // A second estimate of the frames drawn, from the bytes: 150 bytes for the burst at 60 bytes a
  // move are 2.5 frames. It holds where several frames share one write call.
  table.Row("burst: frames (bytes / one move's bytes)", p.Median(burst + "/bytes") / oneMove,
            d.Median(burst + "/bytes") / dialogMove, "<= 3",
            AtMost(p.Median(burst + "/bytes") / oneMove, 3), 1);
  // From milliseconds for the whole burst to microseconds per key: 4 ms is 4000 / 2001, about 2
  // us.
  const double cpuPerKey = p.Median(burst + "/cpu") * 1000 / kBurstKeys;
  table.Row("burst: CPU per key (us)", cpuPerKey, d.Median(burst + "/cpu") * 1000 / kBurstKeys,
            "<= 1", AtMost(cpuPerKey, 1), 2);
  // The one target that is a lower bound, so it is compared directly. A missing rate is NaN, for
  // which the comparison is false, and so it counts as missed like the others.
  table.Row("burst: keys per second (wall time)", p.Median("burst/keys per second"),
            d.Median("burst/keys per second"), ">= 100000",
            p.Median("burst/keys per second") >= 100000, 0);
  table.Row("lone Esc answered (ms)", p.Median("lone Esc (box closes)/settle"),
            d.Median("lone Esc (dialog ends)/settle"), "<= 30",
            AtMost(p.Median("lone Esc (box closes)/settle"), 30), 2);
  table.Row("Esc as CSI 27 u answered (ms)", p.Median("protocol: Esc as CSI 27 u/settle"), NAN,
            "<= 5", AtMost(p.Median("protocol: Esc as CSI 27 u/settle"), 5), 2);
  table.Row("start, terminal answering no query (ms)", p.Median("silent terminal: start/settle"),
            NAN, "<= 150", AtMost(p.Median("silent terminal: start/settle"), 150), 2);
  table.Row("lone Esc, terminal answering no query (ms)",
            p.Median("silent terminal: lone Esc/settle"), NAN, "<= 30",
            AtMost(p.Median("silent terminal: lone Esc/settle"), 30), 2);
  table.Row("mouse press answered (ms)", p.Median("mouse press on Disk/settle"), NAN, "<= 2",
            AtMost(p.Median("mouse press on Disk/settle"), 2), 2);
  table.Row("peak memory (MiB)", p.Median("peak memory kB") / 1024,
            d.Median("peak memory kB") / 1024, "<= 3", AtMost(p.Median("peak memory kB") / 1024, 3),
            2);
  // Timed in alternating batches when the micro-benchmarks offer that, else run by run. The pair
  // copies the screen twice, there and back, so it is held against those two copies made plain.
  auto copies = micro.find("two plain copies, screen to slot and back, interleaved");
  auto pair = micro.find("SaveScreen + RestoreScreen, interleaved");
  // Both names must come from the same way of timing, so if either interleaved one is absent both
  // are looked up again under their plain names.
  if (copies == micro.end() || pair == micro.end()) {
    copies = micro.find("plain copies, screen to slot and back");
    pair = micro.find("SaveScreen + RestoreScreen");
  }
  if (copies != micro.end() && pair != micro.end()) {
    table.Row(pair->first + " (ns)", pair->second, NAN, "", std::nullopt, 1);
    table.Row(copies->first + " (ns)", copies->second, NAN, "", std::nullopt, 1);
    // 1050 ns for the pair against 1000 ns for the copies is 1.05, within the target.
    table.Row("  Save + Restore / two plain copies", pair->second / copies->second, NAN, "<= 1.1 x",
              AtMost(pair->second / copies->second, 1.1), 2);
  }
  // The other benchmarks follow in order of name, without a verdict; the two already printed above
  // are left out. The end checks come first, since an iterator at the end has no name to compare.
  for (const auto& [name, ns] : micro)
    if ((copies == micro.end() || name != copies->first) &&
        (pair == micro.end() || name != pair->first))
      table.Row(name + " (ns)", ns, NAN, "", std::nullopt, 1);
  return table.Missed();
}

int Main(int argc, char** argv) {
  std::string menudemo, dialog, micro, missing, floorProgram;
  // An odd default makes each median a value that was really measured. --runs takes at least 1,
  // also for text that is not a number, which atoi reads as 0.
  int runs = 5;
  // Options come in pairs of name and value, hence the step of two and the check that a value
  // follows.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--menudemo")
      menudemo = argv[i + 1];
    else if (option == "--dialog")
      dialog = argv[i + 1];
    else if (option == "--micro")
      micro = argv[i + 1];
    else if (option == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--missing")
      missing = argv[i + 1];
    else if (option == "--floor")
      floorProgram = argv[i + 1];
    else
      break;
  }
  // The program name plus whole pairs is an odd count, so an even argc means an option without its
  // value.
  if ((menudemo.empty() && dialog.empty()) || argc % 2 == 0) {
    std::fprintf(stderr,
                 "usage: %s --menudemo PATH [--dialog PATH | --missing dialog] [--micro PATH] "
                 "[--floor PATH] [--runs N]\n",
                 argv[0]);
    return 2;
  }
  // The two menudemo terminals need separate sets because their steps have the same names, and
  // adding both to one would mix their medians.
  Figures pulldown, tmux, peer, cat, floor;
  // Every program is run once per round instead of all its runs in a row, so a slow spell of the
  // machine is spread over them.
  for (int run = 1; run <= runs; ++run) {
    std::fprintf(stderr, "run %d of %d\n", run, runs);
    if (!menudemo.empty()) RunMenudemo(menudemo, pulldown, "xterm-256color", true);
    if (!menudemo.empty()) RunMenudemo(menudemo, tmux, "tmux-256color", false);
    if (!menudemo.empty()) RunMenudemoInTerminalColours(menudemo, pulldown);
    if (!menudemo.empty()) RunMenudemoKeyboards(menudemo, pulldown);
    if (!dialog.empty()) RunDialog(dialog, peer);
    // Needs no option, as it uses only the shell and cat. RunKeyCost comes after RunMenudemo in
    // the round because it takes the bytes of a highlight move from the figures gathered so far.
    RunCat(cat);
    if (!menudemo.empty())
      RunKeyCost(menudemo, floorProgram, pulldown.Median("highlight move (Down)/bytes"), pulldown,
                 floor);
  }
  if (!menudemo.empty()) PrintSteps("menudemo on xterm-256color", pulldown, runs);
  if (!menudemo.empty()) PrintSteps("menudemo on tmux-256color", tmux, runs);
  if (!dialog.empty()) PrintSteps("dialog --menu", peer, runs);
  std::printf(
      "\nleast: the fewest bytes for the cells that look different with what the terminal's\n"
      "entry offers (a cursor move per run of changed cells, line feeds where cud1 is one, a\n"
      "colour sequence per colour change in the program's encoding (256-colour palette entries;\n"
      "the terminal's 16 colours in the '16 colours' steps), UTF-8 glyphs, a glyph and a repeat\n"
      "count (rep), blanks erased (ed, el, ech) where the entry has bce, a move to where the\n"
      "cursor rests; at the start also what comes before the first clear, which takes the\n"
      "terminal); limit: the same with cursor moves, colours and glyphs alone, as before;\n"
      "settle: input written until the last byte before 150 ms of quiet; writes: the\n"
      "program's write(2) calls until then, one per frame for menudemo.\n");
  // The micro-benchmarks run once, after all the rounds, so they do not compete with the programs
  // being timed. They finish before PrintTargets prints its heading, being an argument of the
  // call.
  const std::vector<std::string> missed =
      PrintTargets(pulldown, tmux, peer, cat, floor, missing == "dialog",
                   micro.empty() ? std::map<std::string, double>{} : RunMicroBenchmarks(micro));
  return ReportMissed(missed);
}

}  // namespace
}  // namespace pulldown::bench

int main(int argc, char** argv) {
  return pulldown::bench::Main(argc, argv);
}
