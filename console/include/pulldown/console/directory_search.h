#pragma once

#include <cstddef>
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

// FirstMatch: starts a search for the names matching the mask ("*" and "?" wildcards,
// case-insensitive; "NAME.*" also finds NAME without an extension; a directory before the name
// part is searched there) and puts the first, in name order, into state. Subdirectories are
// found too when the attribute set has kDirectoryAttribute, "." and ".." among them; other names
// that begin with a dot (hidden files) are not returned. Name order is byte order. The
// directory is read once, and only the first `most` names in name order are kept in state, so
// a directory of any size costs no more memory than `most` names.
// An empty name part, a NUL in the mask or a directory that cannot be read finds nothing.
void FirstMatch(std::string_view mask, std::uint8_t attributes, SearchState& state,
                std::size_t most);
// NextMatch: the next name of the search in state; state.name is empty when none is left.
void NextMatch(SearchState& state);
// SearchError: 0 while the last call found an entry; 18 when none is left, 3 for a directory
// that cannot be read, 2 for a mask that is not valid. UseBackend sets it to 18.
int SearchError();

// MaskMatches: the name matches the pattern by the rules of FirstMatch.
bool MaskMatches(std::string_view pattern, std::string_view name);

}  // namespace pulldown::console
