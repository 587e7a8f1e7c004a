// Feeds one program hostile input in a pseudo-terminal, resizes it and signals it at random
// moments, restarting it whenever it ends, and prints what it found: each end that was not a
// quit or the signal sent, a terminal not given back, a program that stopped taking input or
// did not end promptly on an ending signal, a sanitizer report, a file name's control sequence
// that reached the terminal.
//
//   pulldown_stress PROGRAM [--bytes N] [--seed S] [--huge]
//
// --huge adds terminal sizes up to 65535 x 65535 to the resizes.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hostile_bytes.h"
#include "pulldown_harness/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using pulldown::e2e::ExitStatus;
using pulldown::e2e::Milliseconds;
using pulldown::e2e::PtyTerminal;
using pulldown::e2e::TerminalModes;
using pulldown::e2e::TerminalOptions;
using Clock = std::chrono::steady_clock;

// How long the driver waits for what a program does on its own (a stop taking effect, an end
// on a signal, reading what is written): long enough for a sanitizer build on a machine busy
// with a parallel build, so that what it reports is the program's. The slowest end is printed.
constexpr Milliseconds kPatience{10000};

// A file whose name, printed raw, would retitle the terminal window.
constexpr std::string_view kTitleMarker = "\x1b]2;PWNED";

struct Settings {
  std::string program;
  long bytes = 1'000'000;
  std::uint64_t seed = 0;
  bool huge = false;
};

struct Findings {
  long bytes = 0, pieces = 0, runs = 0, resizes = 0, stops = 0, unseenStops = 0, continues = 0;
  // How each run ended: one of the three.
  long quits = 0, endedBySignal = 0, otherEnds = 0;
  long endingSignals = 0, unreadEndings = 0;
  double slowestEndMs = 0;
  std::map<std::string, long> faults;
  std::vector<std::string> examples;

  // Counts every occurrence but keeps the detail of only the first three of a kind, so one
  // frequent fault does not flood the report.
  void Fault(const std::string& kind, const std::string& detail) {
    if (faults[kind]++ < 3) examples.push_back(kind + ": " + detail);
  }
};

// What the system tells of the program: its state (R, S, T ...) and where in the kernel it waits.
std::string ProgramState(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/";
  std::ifstream stat(base + "stat"), wchan(base + "wchan");
  const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
  std::string where;
  std::getline(wchan, where);
  const std::size_t end = text.rfind(')');
  const char state = end != std::string::npos && end + 2 < text.size() ? text[end + 2] : '?';
  return std::string("the program in state ") + state +
         (where.empty() || where == "0" ? "" : ", waiting in " + where);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Taken as unsigned so that bytes from 0x80 up give an index of 0 to 15 instead of a negative
  // one.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A directory for the directory viewer: enough names for several pages, and hostile ones.
fs::path MakeDirectory() {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/pulldown-stress-XXXXXX";
  const fs::path directory = ::mkdtemp(pattern);
  // A Unix file name may hold any byte except a slash and NUL, so control sequences, line breaks
  // and invalid UTF-8 are all possible here.
  const std::vector<std::string> hostile = {std::string(kTitleMarker) + "\x07",
                                            "a\nb",
                                            "\x1b[2J",
                                            "\x1b[?1049l",
                                            std::string(200, 'x'),
                                            "\xc3\xa9t\xc3\xa9.txt",
                                            "\xff\xfe",
                                            "tab\there",
                                            "bell\x07"};
  for (const std::string& name : hostile) std::ofstream(directory / name).put('x');
  for (int i = 0; i < 150; ++i)
    std::ofstream(directory / ("FILE" + std::to_string(i) + ".DAT")).put('x');
  fs::create_directory(directory / "SUBDIR");
  return directory;
}

class Stress {
 public:
  Stress(Settings settings, fs::path directory, fs::path logs)
      : settings_(std::move(settings)),
        directory_(std::move(directory)),
        logs_(std::move(logs)),
        random_(settings_.seed),
        input_(settings_.seed) {}

  const Findings& Run() {
    while (findings_.bytes < settings_.bytes) OneRun();
    return findings_;
  }

 private:
  double Chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
  int Pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  TerminalOptions Options() const {
    TerminalOptions options;
    options.workingDirectory = directory_.string();
    const std::string log = (logs_ / "report").string();
    // The sanitizers add the process id to this path, so a report becomes a file that Judge can
    // find instead of text on the program's screen.
    options.environment = {
        {"ASAN_OPTIONS", "log_path=" + log + ":detect_leaks=1"},
        {"UBSAN_OPTIONS", "log_path=" + log + ":print_stacktrace=1"},
    };
    return options;
  }

  void OneRun() {
    ++findings_.runs;
    PtyTerminal terminal(settings_.program, Options());
    terminal.Settle(Milliseconds(50), Milliseconds(10000));
    std::string lastInput;
    std::optional<int> sent;
    while (terminal.Running() && findings_.bytes < settings_.bytes) {
      const double r = Chance();
      if (r < 0.003) {
        Resize(terminal);
      } else if (r < 0.0035) {
        StopAndContinue(terminal);
      } else if (r < 0.0038) {
        ++findings_.continues;
        terminal.Signal(SIGCONT);
      } else if (r < 0.0042) {
        sent = End(terminal);
        break;
      } else {
        const std::string piece = input_.Next();
        lastInput = (lastInput + piece)
                        .substr(lastInput.size() + piece.size() > 120
                                    ? lastInput.size() + piece.size() - 120
                                    : 0);
        ++findings_.pieces;
        findings_.bytes += static_cast<long>(piece.size());
        if (!terminal.TryWrite(piece, kPatience) && terminal.Running()) {
          findings_.Fault("stopped taking input",
                          ProgramState(terminal.Pid()) + ", after " + Hex(lastInput));
          break;
        }
        terminal.ReadPending();
      }
    }
    if (!sent && terminal.Running()) sent = End(terminal);
    const ExitStatus status = terminal.WaitForExit(kPatience);
    Judge(terminal, status, sent, lastInput);
  }

  void Resize(PtyTerminal& terminal) {
    static constexpr std::pair<int, int> kSizes[] = {{1, 1},     {10, 5},  {79, 24},  {80, 24},
                                                     {80, 25},   {81, 26}, {132, 43}, {200, 60},
                                                     {300, 100}, {0, 0}};
    static constexpr std::pair<int, int> kHuge[] = {{1000, 1000}, {10000, 10000}, {65535, 65535}};
    ++findings_.resizes;
    // The bounds given to Pick must match the lengths of the two tables, 3 and 10. With the huge
    // sizes allowed, about one resize in four uses them.
    const auto [columns, rows] = settings_.huge && Pick(4) == 0 ? kHuge[Pick(3)] : kSizes[Pick(10)];
    // Only the screen's state is judged, never its picture.
    terminal.ResizePseudoTerminal(columns, rows);
  }

  // The program is continued whatever happened: a stop not seen within the wait (a loaded
  // machine can hold it back) is dropped by the SIGCONT, so that nothing later is judged on a
  // program the driver left stopped. A shell changes the line settings only of a stopped job.
  void StopAndContinue(PtyTerminal& terminal) {
    ++findings_.stops;
    terminal.Signal(SIGSTOP);
    if (terminal.WaitUntilStopped(kPatience))
      terminal.SetLineSettings(terminal.InitialLineSettings());
    else if (terminal.Running())
      ++findings_.unseenStops;
    terminal.Signal(SIGCONT);
  }

  // An ending signal, now and then to a program whose terminal has stopped reading.
  int End(PtyTerminal& terminal) {
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    const int sig = kSignals[Pick(4)];
    ++findings_.endingSignals;
    const bool unread = Pick(3) == 0;
    if (unread) {
      ++findings_.unreadEndings;
      terminal.StopReadingUntilBlocked(Milliseconds(300));
    }
    const auto start = Clock::now();
    terminal.Signal(sig);
    const auto status = terminal.WaitForExitUnread(kPatience);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!status) {
      findings_.Fault("did not end on an ending signal",
                      std::string(strsignal(sig)) + (unread ? ", terminal not reading, " : ", ") +
                          ProgramState(terminal.Pid()));
    } else if (ms > findings_.slowestEndMs) {
      findings_.slowestEndMs = ms;
    }
    return sig;
  }

  // Sorts the end into one of three counts, then checks what the program left behind. The later
  // checks also apply to an expected end, so one run can add several faults.
  void Judge(PtyTerminal& terminal, const ExitStatus& status, std::optional<int> sent,
             const std::string& lastInput) {
    const bool quit = status.exited && status.code == 0;
    // The program must die of the very signal sent. Catching SIGTERM and exiting with a code such
    // as 143 counts as another kind of end, while exiting with 0 counts as a quit.
    const bool bySignal = sent && !status.exited && status.signal == *sent;
    ++(quit ? findings_.quits : bySignal ? findings_.endedBySignal : findings_.otherEnds);
    const bool expected = quit || bySignal;
    // A timeout is not reported again here, because End records a program that outlives its
    // signal.
    if (!expected && !status.timedOut) {
      std::ostringstream text;
      text << status;
      findings_.Fault("unexpected end", text.str() + " after " + Hex(lastInput));
    }
    // Modes and line settings are compared only once the program has ended; while it runs it may
    // still be using its own.
    if (!status.timedOut) {
      if (terminal.Modes() != TerminalModes{}) {
        std::ostringstream text;
        text << terminal.Modes();
        findings_.Fault("terminal modes not given back", text.str());
      }
      if (!pulldown::e2e::SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()))
        findings_.Fault("line settings not given back", "after " + Hex(lastInput));
    }
    // The marker is the start of one file's name with a raw escape byte, so finding it in the
    // output means the name was printed unfiltered.
    if (terminal.Output().find(kTitleMarker) != std::string::npos)
      findings_.Fault("a file name reached the terminal", "the title sequence");
    for (const auto& entry : fs::directory_iterator(logs_)) {
      std::ifstream report(entry.path());
      std::string line, summary;
      // The last matching line is kept, so a closing SUMMARY line wins over the errors before it.
      while (std::getline(report, line))
        if (line.find("SUMMARY") != std::string::npos ||
            line.find("runtime error") != std::string::npos)
          summary = line;
      findings_.Fault("sanitizer report", summary + " after " + Hex(lastInput));
      // Moving the report up one directory empties logs_ for the next run, so a report is counted
      // once and against the run that caused it.
      fs::rename(entry.path(), logs_.parent_path() / entry.path().filename());
    }
  }

  // The order matters: members are initialised as declared here, and random_ and input_ read their
  // seed from settings_.
  Settings settings_;
  fs::path directory_, logs_;
  std::mt19937_64 random_;
  pulldown::stress::HostileBytes input_;
  Findings findings_;
};

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  settings.seed = static_cast<std::uint64_t>(::time(nullptr));
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--bytes" && i + 1 < argc) {
      settings.bytes = std::atol(argv[++i]);
    } else if (argument == "--seed" && i + 1 < argc) {
      settings.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (argument == "--huge") {
      settings.huge = true;
    } else if (settings.program.empty()) {
      settings.program = fs::absolute(argument).string();
    } else {
      std::fprintf(stderr, "usage: %s PROGRAM [--bytes N] [--seed S] [--huge]\n", argv[0]);
      return 2;
    }
  }
  if (settings.program.empty()) {
    std::fprintf(stderr, "usage: %s PROGRAM [--bytes N] [--seed S] [--huge]\n", argv[0]);
    return 2;
  }
  const fs::path directory = MakeDirectory();
  const fs::path kept = directory / "reports", logs = kept / "new";
  fs::create_directories(logs);

  const auto start = Clock::now();
  const Findings findings = Stress(settings, directory, logs).Run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("%s (seed %llu): %ld hostile bytes in %ld pieces, %.0f s\n",
              fs::path(settings.program).filename().c_str(),
              static_cast<unsigned long long>(settings.seed), findings.bytes, findings.pieces,
              seconds);
  std::printf(
      "  %ld runs: %ld quit through the menus, %ld ended by the signal sent, %ld otherwise\n"
      "  %ld ending signals sent (%ld to a terminal not reading; slowest end %.0f ms)\n",
      findings.runs, findings.quits, findings.endedBySignal, findings.otherEnds,
      findings.endingSignals, findings.unreadEndings, findings.slowestEndMs);
  std::printf(
      "  %ld resizes, %ld SIGSTOP/SIGCONT with cooked modes between (%ld stops not seen "
      "in time, continued all the same), %ld lone SIGCONT\n",
      findings.resizes, findings.stops, findings.unseenStops, findings.continues);
  long total = 0;
  for (const auto& [kind, count] : findings.faults) total += count;
  if (total == 0) {
    std::printf("  found nothing wrong\n");
  } else {
    for (const auto& [kind, count] : findings.faults)
      std::printf("  FOUND %ld x %s\n", count, kind.c_str());
    for (const std::string& example : findings.examples) std::printf("    %s\n", example.c_str());
    std::printf("  sanitizer reports kept in %s\n", kept.c_str());
  }
  if (total == 0) fs::remove_all(directory);
  return total == 0 ? 0 : 1;
}
