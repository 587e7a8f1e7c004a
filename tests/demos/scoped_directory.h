#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace pulldown::testing {

// A temporary directory with the given files and subdirectories (names ending in "/"), made
// the current directory for the object's life.
class ScopedDirectory {
 public:
  ScopedDirectory(const std::string& name, std::initializer_list<const char*> entries)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    for (std::string entry : entries) {
      if (entry.ends_with('/')) {
        std::filesystem::create_directories(path_ / entry);
      } else {
        std::ofstream(path_ / entry) << entry << '\n';
      }
    }
    std::filesystem::current_path(path_);
  }
  ~ScopedDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScopedDirectory(const ScopedDirectory&) = delete;
  ScopedDirectory& operator=(const ScopedDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

// The directory the menudemo tests list, headless and in the terminal alike.
inline constexpr std::initializer_list<const char*> kListedEntries = {
    "ALPHA.TXT", "BETA.DAT", "DOCS/", "GAMMA.C", "README", "ZETA.BIN"};

}  // namespace pulldown::testing
