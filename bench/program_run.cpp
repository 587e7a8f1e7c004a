#include "program_run.h"

#include <sys/resource.h>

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

std::int64_t ReapedChildrenCpuNanoseconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ns = [](const timeval& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_usec * 1000;
  };
  return ns(usage.ru_utime) + ns(usage.ru_stime);
}

}  // namespace

ProgramRun::ProgramRun(const std::string& program, std::vector<std::string> arguments) {
  e2e::TerminalOptions options;
  options.arguments = std::move(arguments);
  start_ = Settle(
      [&] { terminal_ = std::make_unique<e2e::PtyTerminal>(program, std::move(options)); },
      Expect::Output);
}

StepFigures ProgramRun::Step(const std::function<void(e2e::PtyTerminal&)>& input, Expect expect) {
  return Settle([&] { input(*terminal_); }, expect);
}

StepFigures ProgramRun::Settle(const std::function<void()>& input, Expect expect) {
  const bool started = terminal_ != nullptr;
  const ShownScreen before = started ? Snapshot(*terminal_) : ShownScreen{};
  const std::size_t sizeBefore = started ? terminal_->Output().size() : 0;
  const ProcessSample sampleBefore = started ? SampleProcess(terminal_->Pid()).value_or(last_) : ProcessSample{};
  const std::int64_t reapedBefore = ReapedChildrenCpuNanoseconds();

  const auto writeStart = Clock::now();
  input();
  e2e::PtyTerminal& terminal = *terminal_;
  auto lastOutput = writeStart;
  std::size_t lastSize = sizeBefore;
  ProcessSample atLastOutput = sampleBefore;
  bool ended = false;
  terminal.WaitUntil(
      [&] {
        const auto now = Clock::now();
        const std::size_t size = terminal.Output().size();
        if (size != lastSize) {
          lastSize = size;
          lastOutput = now;
          if (auto sample = SampleProcess(terminal.Pid())) atLastOutput = *sample;
        }
        if (expect == Expect::Exit && !ended) ended = !terminal.Running();
        if (expect == Expect::Exit) return ended && now - lastOutput >= std::chrono::milliseconds(30);
        if (size == sizeBefore) return now - writeStart >= (expect == Expect::Output ? kNoAnswer : kQuiet);
        return now - lastOutput >= kQuiet;
      },
      std::chrono::milliseconds(20000));

  StepFigures figures;
  figures.bytes = terminal.Output().size() - sizeBefore;
  figures.limit = ChangeLimit(before, Snapshot(terminal));
  if (figures.bytes > 0) figures.settleMs = Milliseconds(lastOutput - writeStart);
  if (expect == Expect::Exit && ended) {
    // Its last moments are known only from its reaped usage.
    figures.cpuMs = static_cast<double>(ReapedChildrenCpuNanoseconds() - reapedBefore -
                                        sampleBefore.cpuNanoseconds) / 1e6;
  } else {
    figures.cpuMs = static_cast<double>(atLastOutput.cpuNanoseconds - sampleBefore.cpuNanoseconds) / 1e6;
  }
  figures.writeCalls = atLastOutput.writeCalls - sampleBefore.writeCalls;
  if (auto sample = SampleProcess(terminal.Pid())) last_ = *sample;
  return figures;
}

IdleFigures ProgramRun::Idle(std::chrono::milliseconds span) {
  const auto before = SampleProcess(terminal_->Pid());
  const auto start = Clock::now();
  terminal_->WaitUntil([&] { return Clock::now() - start >= span; }, span * 2);
  const auto after = SampleProcess(terminal_->Pid());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  IdleFigures idle;
  if (!before || !after) return idle;
  idle.cpuPercent = static_cast<double>(after->cpuNanoseconds - before->cpuNanoseconds) / 1e9 / seconds * 100;
  idle.wakeupsPerSecond = static_cast<double>(after->contextSwitches - before->contextSwitches) / seconds;
  return idle;
}

std::int64_t ProgramRun::PeakKb() {
  if (auto sample = SampleProcess(terminal_->Pid())) last_ = *sample;
  return last_.peakResidentKb;
}

}  // namespace pulldown::bench
