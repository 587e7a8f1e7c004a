#pragma once

// Whether a terminal description a test names is on this machine: a program started with a
// TERM it cannot load ends at once, and the test would only see the screen never come.

#include <string>

namespace pulldown::e2e {

// Empty when `term` can be loaded, or is not one of the descriptions the tests take from an
// optional package; else a line naming the description and the Debian package that holds it.
std::string MissingTerminfoEntry(const std::string& term);

}  // namespace pulldown::e2e
