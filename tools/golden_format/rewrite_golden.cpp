// rewrite_golden SCREEN...: rewrites golden screens in the format the tests write now, the cells
// unchanged; a file already in that format stays as it is.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "pulldown/console/screen.h"
#include "pulldown_testing/screen_text.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: rewrite_golden SCREEN...\n", stderr);
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::uint8_t cells[pulldown::console::kCellBytes];
    if (!in || !pulldown::testing::FromGolden(text.str(), cells)) {
      std::fprintf(stderr, "rewrite_golden: %s is not a golden screen\n", argv[i]);
      ++failures;
      continue;
    }
    const std::string rewritten = pulldown::testing::ToGolden(cells);
    if (rewritten == text.str()) continue;
    std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
    out << rewritten;
    out.close();
    if (!out) {
      std::fprintf(stderr, "rewrite_golden: could not write %s\n", argv[i]);
      ++failures;
      continue;
    }
    std::printf("rewrote %s\n", argv[i]);
  }
  return failures == 0 ? 0 : 1;
}
