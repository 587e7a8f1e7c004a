#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace pulldown {

// A fixed array indexed from 1 to N. Debug and sanitizer builds check every index.
template <typename T, std::size_t N>
class OneBasedArray {
 public:
  T& operator[](int index) { return items_[Checked(index)]; }
  const T& operator[](int index) const { return items_[Checked(index)]; }
  static constexpr int Size() { return static_cast<int>(N); }

 private:
  static std::size_t Checked(int index) {
#if !defined(NDEBUG) || defined(PULLDOWN_CHECKED_ARRAYS)
    if (index < 1 || index > static_cast<int>(N)) {
      std::fprintf(stderr, "index %d outside 1..%zu\n", index, N);
      std::abort();
    }
#endif
    return static_cast<std::size_t>(index - 1);
  }

  std::array<T, N> items_{};
};

}  // namespace pulldown
