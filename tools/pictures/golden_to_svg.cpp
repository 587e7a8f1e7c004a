// golden_to_svg SCREEN SVG: draws a screen in the golden format as an SVG picture.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pulldown/console/screen.h"
#include "pulldown_testing/screen_text.h"
#include "screen_svg.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: golden_to_svg SCREEN SVG\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::uint8_t cells[pulldown::console::kCellBytes];
  // A file that did not open leaves the stream failed. Checking before the output is opened means
  // bad input does not truncate an existing picture.
  if (!in || !pulldown::testing::FromGolden(text.str(), cells)) {
    std::fprintf(stderr, "golden_to_svg: %s is not a screen in the golden format\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  // The title is the file name without its directory and last extension.
  out << pulldown::pictures::ScreenToSvg(cells, std::filesystem::path(argv[1]).stem().string());
  // Closing flushes the buffer, so the test below also sees late write errors.
  out.close();
  if (!out) {
    std::fprintf(stderr, "golden_to_svg: could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
