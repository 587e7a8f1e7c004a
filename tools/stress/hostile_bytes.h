#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace pulldown::stress {

// Input no terminal sends on purpose: random bytes, escape sequences a terminal does send but
// mutated (cut short, a byte changed, dropped or doubled, numbers made huge), mouse reports
// with any button and coordinate, and keys a user types, so that the menus open now and then.
// Never the bytes the line discipline turns into signals (Ctrl-C, Ctrl-\, Ctrl-Z): the driver
// sends those signals itself.
class HostileBytes {
 public:
  explicit HostileBytes(std::uint64_t seed) : random_(seed) {}
  // The next piece, 1 to a few hundred bytes.
  std::string Next();

 private:
  std::string RandomBytes();
  std::string MutatedSequence();
  std::string MouseReport();
  std::string TypedKeys();
  void Mutate(std::string& bytes);
  std::size_t Below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  std::string HugeNumber();

  std::mt19937_64 random_;
};

}  // namespace pulldown::stress
