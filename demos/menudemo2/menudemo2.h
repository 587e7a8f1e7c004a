#pragma once

namespace menudemo2 {

// The whole program after the library's initialisation; returns the exit code.
int Run();

}  // namespace menudemo2
