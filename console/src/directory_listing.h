#pragma once

#include <string>
#include <string_view>

namespace pulldown::console::detail {

// What separates a directory from the name part of a mask on this system.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// A dot file; ".." (the parent) and "." are shown.
inline bool IsDotFile(std::string_view name) {
  return name.size() > 1 && name[0] == '.' && name != "..";
}

// One entry as the directory lists it. Whether it is a directory is asked of the file system
// only when wanted.
class ListedEntry {
 public:
  virtual std::string_view Name() const = 0;  // UTF-8
  virtual bool Hidden() const = 0;
  virtual bool IsDirectory() const = 0;

 protected:
  ~ListedEntry() = default;
};

class EntrySink {
 public:
  // False when no more entries are wanted.
  virtual bool Take(const ListedEntry& entry) = 0;

 protected:
  ~EntrySink() = default;
};

// Hands the directory's entries to the sink one by one, in the order the system lists them;
// false when the directory cannot be read.
bool ListDirectory(const std::string& directory, EntrySink& sink);

}  // namespace pulldown::console::detail
