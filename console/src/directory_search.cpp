#include "pulldown/console/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "console_state.h"

namespace pulldown::console {
namespace {

using detail::kNoMoreFiles;
constexpr int kPathNotFound = 3;
constexpr int kInvalidMask = 2;

int& LastError() {
  return detail::State().searchError;
}

char Fold(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool GlobMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct Found {
  std::string name;
  std::uint8_t attribute;
};

// The order the search gives its names in: byte by byte (names in a directory differ).
bool InNameOrder(const Found& a, const Found& b) {
  return a.name < b.name;
}

bool IsHidden(std::string_view name) {
  return name.size() > 1 && name[0] == '.' && name != "..";
}

// The entry's type as the directory gives it, asking the file system only when it does not
// say or the entry is a symbolic link.
bool IsDirectory(const std::string& directory, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return entry.d_type == DT_DIR;
  struct stat info {};
  const std::string path = directory + (directory.back() == '/' ? "" : "/") + entry.d_name;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MaskMatches(std::string_view pattern, std::string_view name) {
  if (GlobMatches(pattern, name)) return true;
  // As on the classic console, "NAME.*" also finds NAME without an extension ("*.*" finds all).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return GlobMatches(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

void FirstMatch(std::string_view mask, std::uint8_t attributes, SearchState& state,
                std::size_t most) {
  state = SearchState{};
  const std::size_t slash = mask.rfind('/');
  std::string directory =
      slash == std::string_view::npos ? "." : std::string(mask.substr(0, slash + 1));
  const std::string_view pattern = slash == std::string_view::npos ? mask : mask.substr(slash + 1);
  if (pattern.empty() || mask.find('\0') != std::string_view::npos) {
    LastError() = kInvalidMask;
    return;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
  if (dir == nullptr) {
    LastError() = kPathNotFound;
    return;
  }
  // The first `most` names in name order, selected while reading: a max-heap whose top is the
  // last name kept, so the directory's size costs time but no memory, and a large `most` costs
  // no more than the names there are.
  std::vector<Found> kept;
  for (dirent* entry; most > 0 && (entry = readdir(dir.get())) != nullptr;) {
    const std::string_view name = entry->d_name;
    if (IsHidden(name) || !MaskMatches(pattern, name)) continue;
    if (kept.size() == most && name >= kept.front().name) continue;  // not before the last kept
    const bool isDirectory = IsDirectory(directory, *entry);
    if (isDirectory && (attributes & kDirectoryAttribute) == 0) continue;
    kept.push_back({std::string(name), isDirectory ? kDirectoryAttribute : std::uint8_t{0}});
    std::push_heap(kept.begin(), kept.end(), InNameOrder);
    if (kept.size() > most) {
      std::pop_heap(kept.begin(), kept.end(), InNameOrder);
      kept.pop_back();
    }
  }
  std::sort_heap(kept.begin(), kept.end(), InNameOrder);
  state.pending.reserve(kept.size());
  state.pendingAttributes.reserve(kept.size());
  for (auto& [name, attribute] : kept) {
    state.pending.push_back(std::move(name));
    state.pendingAttributes.push_back(attribute);
  }
  NextMatch(state);
}

void NextMatch(SearchState& state) {
  if (state.next >= state.pending.size()) {
    state.name.clear();
    state.attribute = 0;
    LastError() = kNoMoreFiles;
    return;
  }
  state.name = state.pending[state.next];
  state.attribute = state.pendingAttributes[state.next];
  ++state.next;
  LastError() = 0;
}

int SearchError() {
  return LastError();
}

}  // namespace pulldown::console
