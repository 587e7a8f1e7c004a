/*
 * Measures and builds CSI sequences under one shared rule, a count of 1 left out, so the length
 * CsiBytes predicts is the length PutCsi stores.
 */
#include "control_sequences.h"

namespace pulldown::console {

int Digits(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

int CsiBytes(int count) {
  return count == 1 ? 3 : 3 + Digits(count);
}

void Sequence::PutNumber(int number) {
  // Digits come out lowest first, so the second loop stores them backwards.
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count != 0) Put(digits[--count]);
}

void Sequence::PutCsi(int count, char final) {
  Put('\x1b');
  Put('[');
  if (count != 1) PutNumber(count);
  Put(final);
}

void AppendCsi(std::string& out, int count, char final) {
  Sequence sequence;
  sequence.PutCsi(count, final);
  sequence.AppendTo(out);
}

}  // namespace pulldown::console
