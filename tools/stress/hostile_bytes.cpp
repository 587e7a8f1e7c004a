/*
 * Makes random terminal input that can be repeated: every choice draws from the one generator
 * seeded in the constructor, so in the same build a seed gives the same pieces in the same order.
 * Next picks one of four makers and filters what it returns. Mutate damages a string in place and
 * serves both the escape sequences and some of the mouse reports. An added or removed draw changes
 * everything that follows it for a given seed.
 */
#include "hostile_bytes.h"

#include <array>
#include <string_view>

namespace pulldown::stress {
namespace {

// Besides keys, mouse reports and terminal replies, the table has 8-bit control introducers, such
// as 9b for ESC [, and bytes that are not valid UTF-8, such as the encoded surrogate ed a0 80.
constexpr std::string_view kSequences[] = {
    "\x1b[A",           "\x1b[B",
    "\x1b[C",           "\x1b[D",
    "\x1bOA",           "\x1bOH",
    "\x1bOP",           "\x1b[15~",
    "\x1b[24~",         "\x1b[1;5A",
    "\x1b[3;2~",        "\x1b[5~",
    "\x1b[Z",           "\x1b[I",
    "\x1b[O",           "\x1b[200~paste\x1b[201~",
    "\x1b[12;40R",      "\x1b[?1;2c",
    "\x1b[<0;10;5M",    "\x1b[<0;10;5m",
    "\x1b[<32;20;7M",   "\x1b[<64;1;1M",
    "\x1b[M !!",        "\x1bx",
    "\x1b\x1b[A",       "\x1b]11;rgb:0000/0000/0000\x07",
    "\x1bP1$r0m\x1b\\", "\x1b[27;5;13~",
    "\xc3\xa9",         "\xe2\x94\x80",
    "\xf0\x9f\x98\x80", "\xed\xa0\x80",
    "\x9b\x41",         "\xc2\x9b\x32\x30\x30~",
    "\x8f\x50",         "\x9d\x30;D title\x9c",
    "\x90qDgx\x9c",     "\xc2\x9d\x30;D\xc2\x9c",
};

bool TurnsIntoASignal(char c) {
  return c == '\x03' || c == '\x1c' || c == '\x1a';
}

}  // namespace

std::string HostileBytes::Next() {
  std::string piece;
  // Out of ten, three are random bytes, three mutated sequences, two mouse reports and two typed
  // keys.
  switch (Below(10)) {
    case 0:
    case 1:
    case 2:
      piece = RandomBytes();
      break;
    case 3:
    case 4:
    case 5:
      piece = MutatedSequence();
      break;
    case 6:
    case 7:
      piece = MouseReport();
      break;
    default:
      piece = TypedKeys();
      break;
  }
  // Filtering the finished piece covers all makers, since a random byte or a mutation can produce
  // a signal character anywhere. Replacing it keeps the length.
  for (char& c : piece)
    if (TurnsIntoASignal(c)) c = '~';
  return piece;
}

std::string HostileBytes::RandomBytes() {
  std::string bytes(1 + Below(64), '\0');
  for (char& c : bytes) c = static_cast<char>(Below(256));
  return bytes;
}

std::string HostileBytes::HugeNumber() {
  // Values on both sides of the 16-bit and 32-bit limits, and one too large for 64 bits.
  static constexpr std::string_view kNumbers[] = {
      "0",          "-1",         "65535",      "65536",
      "2147483647", "2147483648", "4294967296", "99999999999999999999"};
  return std::string(kNumbers[Below(std::size(kNumbers))]);
}

void HostileBytes::Mutate(std::string& bytes) {
  // An earlier mutation may have left nothing, and Below needs a bound of at least 1.
  if (bytes.empty()) return;
  switch (Below(7)) {
    case 0:
      bytes[Below(bytes.size())] = static_cast<char>(Below(256));
      break;
    case 1:
      bytes.erase(Below(bytes.size()), 1);
      break;
    case 2:
      bytes.insert(Below(bytes.size() + 1), 1, static_cast<char>(Below(256)));
      break;
    case 3:
      bytes.resize(Below(bytes.size()));
      break;
    case 4: {
      const std::size_t from = Below(bytes.size());
      // Doubles up to 8 bytes in place: in "abcd", two bytes from index 1 give "abcbcd".
      bytes.insert(from, bytes.substr(from, 1 + Below(8)));
      break;
    }
    case 5:
      // Index 2 is just after ESC [, so the number becomes the first parameter: ESC [5~ can turn
      // into ESC [65536;5~.
      bytes.insert(bytes.size() > 2 ? 2 : bytes.size(), HugeNumber() + ";");
      break;
    default: {
      std::string parameters;
      for (std::size_t i = 0, n = 1 + Below(400); i < n; ++i)
        parameters += std::to_string(Below(10)) + ";";
      // Adds 0 to 62 to '@', which covers the final bytes of a control sequence, '@' to '~'.
      bytes = "\x1b[" + parameters + static_cast<char>('@' + Below(63));
      break;
    }
  }
}

std::string HostileBytes::MutatedSequence() {
  std::string bytes(kSequences[Below(std::size(kSequences))]);
  // Zero to three mutations, so about a quarter of the sequences go through whole.
  for (std::size_t i = 0, n = Below(4); i < n; ++i) Mutate(bytes);
  // An intact sequence may follow directly, so one that was cut short runs into it.
  if (Below(4) == 0) bytes += kSequences[Below(std::size(kSequences))];
  return bytes;
}

std::string HostileBytes::MouseReport() {
  // About one coordinate in eight is a boundary number; the others are 0 to 99.
  const auto coordinate = [&] { return Below(8) == 0 ? HugeNumber() : std::to_string(Below(100)); };
  if (Below(4) == 0) {
    // X10: three raw bytes.
    std::string report = "\x1b[M";
    for (int i = 0; i < 3; ++i) report += static_cast<char>(Below(256));
    return report;
  }
  static constexpr std::array<int, 10> kButtons = {0, 1, 2, 3, 32, 33, 35, 64, 65, 128};
  std::string report = "\x1b[<" + std::to_string(kButtons[Below(kButtons.size())]) + ";" +
                       coordinate() + ";" + coordinate() + (Below(2) == 0 ? "M" : "m");
  if (Below(6) == 0) Mutate(report);
  return report;
}

std::string HostileBytes::TypedKeys() {
  static constexpr std::string_view kKeys[] = {
      "d",  "e",    "g",      "p",      "q",      "1",      "2",      "3",       "4",
      "\r", "\x1b", "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H", "\x1b[5~", "G",
      "H",  "I",    "*",      ".",      "\x7f",   " ",      "a",      "z"};
  std::string keys;
  for (std::size_t i = 0, n = 1 + Below(6); i < n; ++i) keys += kKeys[Below(std::size(kKeys))];
  return keys;
}

}  // namespace pulldown::stress
