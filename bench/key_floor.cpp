// The floor for the CPU a typed key costs: raw mode, a blocking read, and for each read one write
// of a frame's size. bench/run measures it beside menudemo, in the same pseudo-terminal.
//
//   key_floor BYTES     writes BYTES for each key read; ends at end of input or on q
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const long size = argc > 1 ? std::atol(argv[1]) : 100;
  struct termios saved {};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  struct termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // A frame: back to the top-left, then the rest of the bytes as text.
  std::string frame = "\x1b[H";
  while (static_cast<long>(frame.size()) < size)
    frame += static_cast<char>('a' + frame.size() % 26);
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "x", 1);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0 || buffer[0] == 'q') break;
    n = write(STDOUT_FILENO, frame.data(), frame.size());
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
