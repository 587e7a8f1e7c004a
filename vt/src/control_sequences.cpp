#include "control_sequences.h"

namespace pulldown::console {

void AppendNumber(std::string& out, int number) {
  char digits[10];
  char* const end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  out.append(first, static_cast<std::size_t>(end - first));
}

void AppendCsi(std::string& out, int count, char final) {
  out += "\x1b[";
  if (count != 1) AppendNumber(out, count);
  out += final;
}

}  // namespace pulldown::console
