#pragma once

namespace menuskel {

// The whole program after the library's initialisation; returns the exit code.
int Run();

}  // namespace menuskel
