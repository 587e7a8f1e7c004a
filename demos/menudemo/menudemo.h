#pragma once

namespace menudemo {

// The whole program after the library's initialisation; returns the exit code.
int Run();

// The program's set-up: its colours, titles and banner, then its four boxes (obtained here and
// kept for the run). Run calls them first; benchmarks time the library on the same menus.
void SetupMenus();
void SetupSubMenus();

}  // namespace menudemo
