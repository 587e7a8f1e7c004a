#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pulldown::console {

inline constexpr std::uint8_t kDirectoryAttribute = 0x10;

struct SearchState {
  std::string name;            // the entry found
  std::uint8_t attribute = 0;  // kDirectoryAttribute for a subdirectory
  std::vector<std::string> pending;
  std::vector<std::uint8_t> pendingAttributes;
  std::size_t next = 0;
};

// Starts a search for the names matching the mask ("*" and "?" wildcards, case-insensitive; a
// directory or path before the name part is searched there). Subdirectories are found too when
// the attribute set has kDirectoryAttribute. Hidden (dot) files are not returned.
void FirstMatch(std::string_view mask, std::uint8_t attributes, SearchState& state);
void NextMatch(SearchState& state);
// 0 while the last call found an entry; non-zero when none is left or the mask is not valid.
int SearchError();

bool MaskMatches(std::string_view pattern, std::string_view name);

}  // namespace pulldown::console
