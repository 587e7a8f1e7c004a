// FirstMatch's storage, counted by replacing the program's allocation functions: the peak in
// use during a search, and every allocation of a search failed in turn.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "pulldown/console/directory_search.h"

namespace {

// Bytes asked for and not yet freed, without the header that Allocate puts before a block.
std::size_t inUse = 0;
std::size_t peak = 0;
long allocations = 0;
long failAt = -1;  // the allocation to fail, counted from 0; -1 for none

// The size is kept in a header before the block, so Free can take it off inUse without being told
// it. The header is as long as max_align_t, which keeps the returned pointer aligned for ordinary
// types.
void* Allocate(std::size_t size) {
  // Compared before the count goes up: with failAt equal to allocations, the next request is the
  // one that fails.
  if (allocations++ == failAt) {
    // Cleared first, so that allocations made while the exception travels go through.
    failAt = -1;
    throw std::bad_alloc();
  }
  auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (block == nullptr) throw std::bad_alloc();
  *block = size;
  inUse += size;
  peak = std::max(peak, inUse);
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void Free(void* memory) {
  if (memory == nullptr) return;
  auto* block =
      reinterpret_cast<std::size_t*>(static_cast<char*>(memory) - sizeof(std::max_align_t));
  inUse -= *block;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  Free(memory);
}
void operator delete[](void* memory) noexcept {
  Free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Free(memory);
}

namespace {

namespace fs = std::filesystem;
using namespace pulldown::console;

class DirectorySearchMemoryTest : public ::testing::Test {
 protected:
  DirectorySearchMemoryTest() {
    root = fs::temp_directory_path() /
           ("pulldown-search-memory-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt"})
      std::ofstream(root / name) << "x";
  }
  ~DirectorySearchMemoryTest() override { fs::remove_all(root); }

  // The most storage in use at once while FirstMatch searches with `most`.
  std::size_t PeakOfSearch(std::size_t most) {
    SearchState state;
    // Lowered to the present use, or the peak of an earlier search would count here.
    peak = inUse;
    const std::size_t before = inUse;
    FirstMatch((root / "*").string(), kDirectoryAttribute, state, most);
    EXPECT_EQ(state.pending.size(), 10u);  // . .. sub and 7 files
    return peak - before;
  }

  // The iterator's own descriptor is counted too, the same in each call, so two counts can be
  // compared.
  static int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
  }

  fs::path root;
};

TEST_F(DirectorySearchMemoryTest, AHugeMostOnASmallDirectoryCostsNoMoreThanItsNames) {
  const std::size_t small = PeakOfSearch(100);
  const std::size_t huge = PeakOfSearch(100'000'000);
  const std::size_t largest = PeakOfSearch(static_cast<std::size_t>(-1));
  // Space set aside for the 100,000,000 permitted names would pass this margin even at one byte a
  // name.
  EXPECT_LT(huge, small + 1'000'000);
  EXPECT_LT(largest, small + 1'000'000);
}

TEST_F(DirectorySearchMemoryTest, AFailedAllocationAnywhereInASearchLeavesNoDirectoryOpen) {
  const std::string mask = (root / "*").string();
  const int descriptors = OpenDescriptors();
  SearchState warmUp;  // what the first search of a program allocates once
  FirstMatch(mask, kDirectoryAttribute, warmUp, 100'000'000);
  const long first = allocations;
  {
    SearchState state;
    FirstMatch(mask, kDirectoryAttribute, state, 100'000'000);
  }
  // What one search allocates after the warm-up; the loop below fails these in turn.
  const long perSearch = allocations - first;
  ASSERT_GT(perSearch, 3);
  for (long n = 0; n < perSearch; ++n) {
    SearchState state;
    // allocations is the number of the next request, so n = 0 fails the first one made from here
    // on.
    failAt = allocations + n;
    bool failed = false;
    try {
      FirstMatch(mask, kDirectoryAttribute, state, 100'000'000);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    // Disarmed in case the search did not reach it, or an allocation of the test framework would
    // fail instead.
    failAt = -1;
    EXPECT_TRUE(failed) << "allocation " << n;
    EXPECT_EQ(OpenDescriptors(), descriptors) << "allocation " << n;
  }
}

}  // namespace
