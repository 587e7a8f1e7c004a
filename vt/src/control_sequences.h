#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace pulldown::console {

// Lengths known from digit counts, so that weighing a choice builds nothing.
int Digits(int number);   // not negative, in decimal
int CsiBytes(int count);  // ESC [ count final, the count left out where it is 1

// A control sequence put together before it goes into a frame: each byte is a plain store and
// the frame's buffer grows once for the whole. The longest the writer sends (an SGR with two
// RGB colours) takes some 45 bytes.
class Sequence {
 public:
  void Put(char c) { bytes_[size_++] = c; }
  void Put(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void PutNumber(int number);  // not negative, in decimal
  void PutCsi(int count, char final);
  std::size_t Size() const { return size_; }
  void AppendTo(std::string& out) const { out.append(bytes_.data(), size_); }

 private:
  std::array<char, 64> bytes_;
  std::size_t size_ = 0;
};

void AppendCsi(std::string& out, int count, char final);

}  // namespace pulldown::console
