/*
 * Runs a program in a pseudo-terminal and turns its output, process samples and before-and-after
 * screens into cost figures. Construction, steps and floods go through Settle, which takes a
 * baseline, sends the input, waits for the output to go quiet and subtracts. The idle and
 * spaced-key measurements instead sample the process on both sides of a timed wait. The last good
 * process sample is kept between calls, to stand in when a new one cannot be taken.
 */
#include "program_run.h"

#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "change_limit.h"

namespace pulldown::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Quiet for this long after its last byte, a program has answered.
constexpr auto kQuiet = std::chrono::milliseconds(150);
// A program that has written nothing for this long after input gives no answer.
constexpr auto kNoAnswer = std::chrono::milliseconds(5000);

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// RUSAGE_CHILDREN covers children that have been waited for, summed over the life of this process,
// so a caller needs the difference of two readings.
std::int64_t ReapedChildrenCpuNanoseconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ns = [](const timeval& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_usec * 1000;
  };
  return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// The program's threads and the calling thread on one CPU while it lives, each one's mask
// given back after: a key's cost then does not depend on where each wake-up lands, nor on
// what ran on that CPU before.
class OnOneCpu {
 public:
  // If the allowed CPUs cannot be read, nothing is pinned and the destructor has nothing to
  // restore.
  explicit OnOneCpu(pid_t pid) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int cpu = -1;
    // No break, so the highest allowed CPU wins: with 0 to 3 allowed, cpu ends as 3.
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &allowed)) cpu = i;
    if (cpu < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    // With the error code passed, a task directory that cannot be opened gives an empty range
    // instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error))
      Pin(static_cast<pid_t>(std::stol(task.path().filename().string())), one);
    // Task 0 means the calling thread and is saved as 0 too, so the object must be destroyed on
    // the thread that made it.
    Pin(0, one);
  }
  ~OnOneCpu() {
    for (const auto& [task, mask] : saved_) sched_setaffinity(task, sizeof mask, &mask);
  }
  OnOneCpu(const OnOneCpu&) = delete;
  OnOneCpu& operator=(const OnOneCpu&) = delete;

 private:
  // The old mask is saved once the new one has taken effect, so a task that could not be moved is
  // not touched at the end.
  void Pin(pid_t task, const cpu_set_t& one) {
    cpu_set_t mask;
    if (sched_getaffinity(task, sizeof mask, &mask) != 0) return;
    if (sched_setaffinity(task, sizeof one, &one) == 0) saved_.emplace_back(task, mask);
  }
  std::vector<std::pair<pid_t, cpu_set_t>> saved_;
};

// Control bytes shown as \e, \r, \xNN, so a trace can be read.
std::string Escaped(std::string_view bytes) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fall under 0x20;
  // they pass through unchanged.
  for (unsigned char c : bytes) {
    if (c == 0x1b)
      out += "\\e";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else
      out += static_cast<char>(c);
  }
  return out;
}

// The master side of the pseudo-terminal the harness opened (the only one open).
int MasterDescriptor() {
  // Stays -1 when no descriptor links to a pseudo-terminal master; Flood then falls back to an
  // ordinary Step.
  int found = -1;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const auto target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target == "/dev/ptmx" || target == "/dev/pts/ptmx")
      found = std::max(found, std::stoi(entry.path().filename().string()));
  }
  return found;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& program, std::vector<std::string> arguments,
                       ColourEncoding encoding, Environment environment,
                       e2e::TerminalOptions::Answers answers)
    : trace_(std::getenv("PULLDOWN_BENCH_TRACE") != nullptr), encoding_(encoding) {
  std::string term = "xterm-256color";
  for (const auto& [name, value] : environment)
    if (name == "TERM" && value) term = *value;
  // Must be set before Settle runs below, which uses the capabilities for the start's least.
  capabilities_ = CapabilitiesOf(term);
  // The program repeats only where the terminal has answered that it does.
  if (answers == e2e::TerminalOptions::Answers::Nothing) capabilities_.repeat = false;
  e2e::TerminalOptions options;
  options.answers = answers;
  options.arguments = std::move(arguments);
  options.environment = std::move(environment);
  // terminal_ is still null here, so Settle measures against a blank screen, zero bytes and a zero
  // sample; the input it runs is the creation of the terminal itself.
  start_ =
      Settle([&] { terminal_ = std::make_unique<e2e::PtyTerminal>(program, std::move(options)); },
             Expect::Output);
  // What comes before the first clear takes the terminal (alternate screen, keypad mode): the
  // least of the start has it too.
  const std::size_t clear = terminal_->Output().find("\x1b[2J");
  // The clear sequence is 4 bytes long and is counted too: found at offset 30, it adds 34.
  if (clear != std::string::npos) start_.least += clear + 4;
}

StepFigures ProgramRun::Step(const std::function<void(e2e::PtyTerminal&)>& input, Expect expect) {
  return Settle([&] { input(*terminal_); }, expect);
}

StepFigures ProgramRun::Flood(const std::string& bytes) {
  const int master = MasterDescriptor();
  if (master < 0) return Step([&](e2e::PtyTerminal& t) { t.Write(bytes); });
  // Set by the writer thread and read by the waiting one, so that a pause in the output does not
  // end the measurement while bytes are still to be sent.
  std::atomic<bool> done = false;
  std::thread writer;
  const StepFigures figures = Settle(
      [&] {
        writer = std::thread([&] {
          std::string_view rest = bytes;
          while (!rest.empty()) {
            const ssize_t n = ::write(master, rest.data(), rest.size());
            if (n > 0) {
              rest.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
              // The input queue is full or the call was interrupted: wait up to 100 ms for room,
              // then try the same rest again.
              pollfd descriptor{master, POLLOUT, 0};
              ::poll(&descriptor, 1, 100);
            } else {
              // On any other failure the rest is given up, but done is still set, or Settle would
              // wait until its time limit.
              break;
            }
          }
          done = true;
        });
      },
      Expect::Output, [&] { return done.load(); });
  // The thread uses bytes, master and done by reference or from this frame, and destroying an
  // unjoined std::thread ends the process.
  writer.join();
  return figures;
}

StepFigures ProgramRun::Settle(const std::function<void()>& input, Expect expect,
                               const std::function<bool()>& inputDone) {
  // False just for the call from the constructor, where input creates the terminal.
  const bool started = terminal_ != nullptr;
  const ShownScreen before = started ? Snapshot(*terminal_) : ShownScreen{};
  const std::size_t sizeBefore = started ? terminal_->Output().size() : 0;
  const ProcessSample sampleBefore =
      started ? SampleProcess(terminal_->Pid()).value_or(last_) : ProcessSample{};
  const std::int64_t reapedBefore = ReapedChildrenCpuNanoseconds();

  const auto writeStart = Clock::now();
  input();
  // Bound after input has run, because during the start there is no terminal before that.
  e2e::PtyTerminal& terminal = *terminal_;
  auto lastOutput = writeStart, firstOutput = writeStart;
  std::size_t lastSize = sizeBefore;
  // Kept from the moment output was last seen, so that CPU time spent in the quiet wait is not
  // charged to the step.
  ProcessSample atLastOutput = sampleBefore;
  bool ended = false;
  // The condition also does the bookkeeping each time it is evaluated. With a last byte seen at 40
  // ms, the wait ends at about 190 ms but settleMs is 40.
  terminal.WaitUntil(
      [&] {
        const auto now = Clock::now();
        const std::size_t size = terminal.Output().size();
        if (size != lastSize) {
          if (lastSize == sizeBefore) firstOutput = now;
          lastSize = size;
          lastOutput = now;
          if (auto sample = SampleProcess(terminal.Pid())) atLastOutput = *sample;
        }
        // Comes after the bookkeeping, so output that arrives while input is still being sent is
        // timed as well.
        if (!inputDone()) return false;
        if (expect == Expect::Exit && !ended) ended = !terminal.Running();
        if (expect == Expect::Exit)
          return ended && now - lastOutput >= std::chrono::milliseconds(30);
        // Without any output the time runs from the start of the input: 5000 ms if an answer is
        // expected, 150 ms if none is.
        if (size == sizeBefore)
          return now - writeStart >= (expect == Expect::Output ? kNoAnswer : kQuiet);
        return now - lastOutput >= kQuiet;
      },
      std::chrono::milliseconds(20000));

  StepFigures figures;
  figures.bytes = terminal.Output().size() - sizeBefore;
  const ShownScreen after = Snapshot(terminal);
  ShownScreen penUnknown = before;  // as the limit was counted before it knew the pen
  penUnknown.pen.reset();
  // Default capabilities and no known pen for the limit; the least below uses the known pen and
  // the terminal's own capabilities.
  figures.limit = ChangeLimit(penUnknown, after, {}, encoding_);
  figures.least = ChangeLimit(before, after, capabilities_, encoding_);
  if (trace_) {
    std::fprintf(stderr, "--- %zu bytes, first after %.2f ms, last after %.2f ms:\n", figures.bytes,
                 Milliseconds(firstOutput - writeStart), Milliseconds(lastOutput - writeStart));
    std::fprintf(stderr, "%s\n%s", Escaped(terminal.Output().substr(sizeBefore)).c_str(),
                 terminal.Golden().c_str());
  }
  if (figures.bytes > 0) figures.settleMs = Milliseconds(lastOutput - writeStart);
  // Reaped usage covers the child's whole life, so what it had used before the step is taken off:
  // 95 ms reaped less 80 ms before leaves 15 ms. This holds as long as no other child is reaped
  // during the step.
  if (expect == Expect::Exit && ended) {
    // Its last moments are known only from its reaped usage.
    figures.cpuMs = static_cast<double>(ReapedChildrenCpuNanoseconds() - reapedBefore -
                                        sampleBefore.cpuNanoseconds) /
                    1e6;
  } else {
    figures.cpuMs =
        static_cast<double>(atLastOutput.cpuNanoseconds - sampleBefore.cpuNanoseconds) / 1e6;
  }
  figures.writeCalls = atLastOutput.writeCalls - sampleBefore.writeCalls;
  // A failed sample, as after an exit, leaves the earlier one for PeakKb and the next Settle.
  if (auto sample = SampleProcess(terminal.Pid())) last_ = *sample;
  return figures;
}

// Rates are divided by the time that really passed, not by span. If either sample fails, both
// figures stay 0.
IdleFigures ProgramRun::Idle(std::chrono::milliseconds span) {
  const auto before = SampleProcess(terminal_->Pid());
  const auto start = Clock::now();
  terminal_->WaitUntil([&] { return Clock::now() - start >= span; }, span * 2);
  const auto after = SampleProcess(terminal_->Pid());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  IdleFigures idle;
  if (!before || !after) return idle;
  // 3,000,000 ns of CPU time over 2 s gives 0.15 percent.
  idle.cpuPercent =
      static_cast<double>(after->cpuNanoseconds - before->cpuNanoseconds) / 1e9 / seconds * 100;
  idle.wakeupsPerSecond =
      static_cast<double>(after->contextSwitches - before->contextSwitches) / seconds;
  return idle;
}

double ProgramRun::CpuPerSpacedKey(const std::vector<std::string>& keys,
                                   std::chrono::milliseconds spacing) {
  // Pinned before the first sample and released on return, after the last one.
  const OnOneCpu pinned(terminal_->Pid());
  const auto before = SampleProcess(terminal_->Pid());
  for (const std::string& key : keys) {
    // Taken before the write, so the time spent writing is part of the spacing and does not add to
    // it.
    const auto typed = Clock::now();
    terminal_->Write(key);
    terminal_->WaitUntil([&] { return Clock::now() - typed >= spacing; }, spacing * 2);
  }
  const auto after = SampleProcess(terminal_->Pid());
  // NAN marks a missing measurement, and with no keys it avoids dividing by zero.
  if (!before || !after || keys.empty()) return NAN;
  // Nanoseconds to microseconds, then per key: 6,000,000 ns over 50 keys is 120.
  return static_cast<double>(after->cpuNanoseconds - before->cpuNanoseconds) / 1e3 /
         static_cast<double>(keys.size());
}

// When the process can no longer be sampled, this gives the peak from the last sample that
// succeeded.
std::int64_t ProgramRun::PeakKb() {
  if (auto sample = SampleProcess(terminal_->Pid())) last_ = *sample;
  return last_.peakResidentKb;
}

}  // namespace pulldown::bench
