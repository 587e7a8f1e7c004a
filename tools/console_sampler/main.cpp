/*
 * Runs the sampler through RunOnTerminal and passes its result on as the exit status; any argument
 * prints the usage instead, with status 0 for a help flag and 2 otherwise.
 */
#include <cstdio>
#include <cstring>

#include "pulldown/console/terminal.h"
#include "sampler.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    std::fprintf(
        help ? stdout : stderr,
        "usage: console_sampler\n"
        "Draws all 256 glyphs, every colour pair and a framed box, then shows each key\n"
        "code it reads (an extended key as 0+scan) and the mouse. q, or Esc twice, ends it.\n");
    return help ? 0 : 2;
  }
  return pulldown::console::RunOnTerminal(console_sampler::Run);
}
