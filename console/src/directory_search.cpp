#include "pulldown/console/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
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

bool IsHidden(std::string_view name) {
  return name.size() > 1 && name[0] == '.' && name != "..";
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

void FirstMatch(std::string_view mask, std::uint8_t attributes, SearchState& state) {
  state = SearchState{};
  const std::size_t slash = mask.rfind('/');
  std::string directory =
      slash == std::string_view::npos ? "." : std::string(mask.substr(0, slash + 1));
  const std::string_view pattern = slash == std::string_view::npos ? mask : mask.substr(slash + 1);
  if (pattern.empty() || mask.find('\0') != std::string_view::npos) {
    LastError() = kInvalidMask;
    return;
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    LastError() = kPathNotFound;
    return;
  }
  std::vector<std::pair<std::string, std::uint8_t>> found;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (IsHidden(name) || !MaskMatches(pattern, name)) continue;
    struct stat info {};
    const std::string path = directory + (directory.back() == '/' ? "" : "/") + std::string(name);
    const bool isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (isDirectory && (attributes & kDirectoryAttribute) == 0) continue;
    found.emplace_back(std::string(name), isDirectory ? kDirectoryAttribute : 0);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  for (auto& [name, attribute] : found) {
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
