// Writes a program's manual page: write_manual_page NAME FILE.

#include <cstdio>
#include <fstream>
#include <string_view>

#include "common/manual_page.h"
#include "menudemo/about.h"
#include "menudemo2/about.h"
#include "menuskel/about.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s NAME FILE\n", argv[0]);
    return 2;
  }
  for (const demos::ProgramAbout* about :
       {&menudemo::About(), &menudemo2::About(), &menuskel::About()}) {
    // The view makes this a comparison of characters, not of pointers.
    if (about->name != std::string_view(argv[1])) continue;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << demos::ManualPage(*about);
    // Closing first flushes the buffer, so a write that fails late still shows in the test below.
    out.close();
    if (!out) {
      std::perror(argv[2]);
      return 1;
    }
    return 0;
  }
  // Reached when no name matched, before any file was opened or truncated.
  std::fprintf(stderr, "%s: no program named %s\n", argv[0], argv[1]);
  return 2;
}
