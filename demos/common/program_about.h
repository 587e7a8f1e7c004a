#pragma once

// What a program tells about itself, once, for both its --help and its manual page.

#include <span>
#include <string_view>

namespace demos {

struct Described {
  std::string_view name;  // a key, or an environment variable
  std::string_view meaning;
};

struct ProgramAbout {
  std::string_view name;
  std::string_view summary;      // one line, after the name
  std::string_view description;  // one paragraph
  std::span<const Described> keys;
  std::string_view ending;  // how to end it
};

// The variables every program reads, through the library's terminal.
std::span<const Described> Environment();

// What each exit status means.
std::span<const Described> ExitStatuses();

// Pulldown's version, as the build was configured.
std::string_view Version();

}  // namespace demos
