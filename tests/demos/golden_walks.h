#pragma once

// The walks through the three programs that show every golden screen they have, from a fresh
// start each: the same walks judge the programs on every terminal and under wine's console.

#include <vector>

namespace pulldown::testing {

// Keys, and the golden screen they lead to (none: the screen settles).
struct GoldenStep {
  const char* keys;
  const char* golden;
};
struct GoldenWalk {
  const char* path;
  std::vector<GoldenStep> steps;
};

// The directory viewer's walk lists kListedEntries in the current directory.
inline std::vector<GoldenWalk> GoldenWalks(const char* menudemo, const char* menudemo2,
                                           const char* menuskel) {
  return {
      {menudemo, {{"", "menudemo_start"}, {"d", "menudemo_disk_open"}}},
      {menudemo,
       {{"e1", "menudemo_popup_edit_1"},
        {"1", "menudemo_result_edit_1"},
        {"\r", "menudemo_after_edit_1"}}},
      {menudemo, {{"e2", "menudemo_popup_edit_2"}}},
      {menudemo, {{"dd", nullptr}, {"\r", "menudemo_directory"}}},
      {menudemo2, {{"", "menudemo2_start"}, {"d", "menudemo2_disk_open"}}},
      {menudemo2,
       {{"da", "menudemo2_popup_disk_1"},
        {"3", "menudemo2_result_disk_1"},
        {"\r", "menudemo2_after_disk_1"}}},
      {menuskel, {{"", "menuskel_start"}, {"d", "menuskel_disk_open"}}},
      {menuskel, {{"e2", "menuskel_popup_edit_2"}}},
      {menuskel,
       {{"e12", "menuskel_first_screen"},
        {"\r", "menuskel_second_screen"},
        {"\r", "menuskel_first_screen"},
        {"\r", "menuskel_start"}}},
  };
}

}  // namespace pulldown::testing
