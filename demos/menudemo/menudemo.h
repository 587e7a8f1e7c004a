#pragma once

namespace menudemo {

// The whole program after the library's initialisation; returns the exit code.
int Run();

}  // namespace menudemo
