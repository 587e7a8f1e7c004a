#include "pulldown/console/directory_search.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "console_state.h"
#include "directory_listing.h"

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

// The first `most` names in name order, selected while reading: a max-heap whose top is the
// last name kept, so the directory's size costs time but no memory, and a large `most` costs
// no more than the names there are.
class FirstNames final : public detail::EntrySink {
 public:
  FirstNames(std::string_view pattern, std::uint8_t attributes, std::size_t most)
      : pattern_(pattern), attributes_(attributes), most_(most) {}

  bool Take(const detail::ListedEntry& entry) override {
    if (most_ == 0) return false;
    const std::string_view name = entry.Name();
    if (entry.Hidden() || !MaskMatches(pattern_, name)) return true;
    if (kept_.size() == most_ && name >= kept_.front().name) return true;  // after the last kept
    const bool isDirectory = entry.IsDirectory();
    if (isDirectory && (attributes_ & kDirectoryAttribute) == 0) return true;
    kept_.push_back({std::string(name), isDirectory ? kDirectoryAttribute : std::uint8_t{0}});
    std::push_heap(kept_.begin(), kept_.end(), InNameOrder);
    if (kept_.size() > most_) {
      std::pop_heap(kept_.begin(), kept_.end(), InNameOrder);
      kept_.pop_back();
    }
    return true;
  }

  // The names kept, in name order, into state.
  void Give(SearchState& state) {
    std::sort_heap(kept_.begin(), kept_.end(), InNameOrder);
    state.pending.reserve(kept_.size());
    state.pendingAttributes.reserve(kept_.size());
    for (auto& [name, attribute] : kept_) {
      state.pending.push_back(std::move(name));
      state.pendingAttributes.push_back(attribute);
    }
  }

 private:
  std::string_view pattern_;
  std::uint8_t attributes_;
  std::size_t most_;
  std::vector<Found> kept_;
};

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
  const std::size_t slash = mask.find_last_of(detail::kPathSeparators);
  std::string directory =
      slash == std::string_view::npos ? "." : std::string(mask.substr(0, slash + 1));
  const std::string_view pattern = slash == std::string_view::npos ? mask : mask.substr(slash + 1);
  if (pattern.empty() || mask.find('\0') != std::string_view::npos) {
    LastError() = kInvalidMask;
    return;
  }
  FirstNames names(pattern, attributes, most);
  if (!detail::ListDirectory(directory, names)) {
    LastError() = kPathNotFound;
    return;
  }
  names.Give(state);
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
