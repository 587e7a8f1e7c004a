#pragma once

// One program in an 80 x 25 pseudo-terminal, measured step by step: what it wrote, how long
// until its output settled, what it cost, and the least it needed to write.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "change_limit.h"
#include "process_probe.h"
#include "pulldown_harness/pty_terminal.h"

namespace pulldown::bench {

struct StepFigures {
  std::size_t bytes = 0;
  std::size_t limit = 0;           // ChangeLimit of the screens before and after
  std::size_t least = 0;           // the same with what the terminal's entry offers
  std::optional<double> settleMs;  // input written until the last byte; none: no answer
  double cpuMs = 0;                // the program's CPU time until its last byte
  std::int64_t writeCalls = 0;     // the program's write(2) calls until its last byte
};

struct IdleFigures {
  double cpuPercent = 0;  // of one core
  double wakeupsPerSecond = 0;
};

class ProgramRun {
 public:
  enum class Expect { Output, Nothing, Exit };

  // The limit counts colours in `encoding`, the one the program uses in the harness's terminal
  // with `environment` over the harness's own; the least, what the entry of its TERM offers
  // (without rep where the terminal answers nothing: it is never known to repeat).
  using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
  ProgramRun(const std::string& program, std::vector<std::string> arguments,
             ColourEncoding encoding = ColourEncoding::Sixteen, Environment environment = {},
             e2e::TerminalOptions::Answers answers = e2e::TerminalOptions::Answers::AsLibvterm);

  // The start: from before the program is started until its first frame has settled; its least
  // counts what the program writes before its first clear, which takes the terminal.
  const StepFigures& Start() const { return start_; }
  StepFigures Step(const std::function<void(e2e::PtyTerminal&)>& input,
                   Expect expect = Expect::Output);
  IdleFigures Idle(std::chrono::milliseconds span);
  // Each of `keys` typed `spacing` apart, as a person types: the program's CPU time per key, in
  // microseconds, from the first key until `spacing` after the last; the program and the caller
  // meanwhile on one CPU.
  double CpuPerSpacedKey(const std::vector<std::string>& keys, std::chrono::milliseconds spacing);
  // The program's peak resident memory so far, in kB.
  std::int64_t PeakKb();
  e2e::PtyTerminal& Terminal() { return *terminal_; }
  // The bytes written as fast as the program takes them, from a thread of their own: the
  // harness's Write pauses on a full input queue until output arrives or 5 ms pass, and a
  // program busy with a burst writes nothing.
  StepFigures Flood(const std::string& bytes);

 private:
  StepFigures Settle(
      const std::function<void()>& input, Expect expect,
      const std::function<bool()>& inputDone = [] { return true; });

  std::unique_ptr<e2e::PtyTerminal> terminal_;
  StepFigures start_;
  ProcessSample last_;
  bool trace_ = false;
  ColourEncoding encoding_;
  Capabilities capabilities_;
};

}  // namespace pulldown::bench
