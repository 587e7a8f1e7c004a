#include "input_decoder.h"

namespace pulldown::console {
void InputDecoder::Feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  held_ += bytes;
  std::size_t i = 0;
  while (i < held_.size()) {
    const unsigned char c = static_cast<unsigned char>(held_[i]);
    if (c != 27) {
      if (c >= 0x80) {  // utf8
        std::size_t n = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : 2;
        if (i + n > held_.size()) break;
        char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < n; ++k)
          cp = cp << 6 | (static_cast<unsigned char>(held_[i + k]) & 0x3F);
        if (auto key = MapTypedCharacter(cp)) out.push_back(*key);
        i += n;
        continue;
      }
      if (auto key = MapTypedCharacter(c)) out.push_back(*key);
      ++i;
      continue;
    }
    std::string_view rest(held_.data() + i, held_.size() - i);
    bool matched = false, prefix = false;
    for (const auto& k : keys_) {
      if (rest.substr(0, k.bytes.size()) == k.bytes) {
        out.push_back(MapTerminalKey(k.key));
        i += k.bytes.size();
        matched = true;
        break;
      }
      if (k.bytes.substr(0, rest.size()) == rest) prefix = true;
    }
    if (matched) continue;
    if (rest.substr(0, 3) == "\x1b[<") {
      std::size_t j = 3;
      while (j < rest.size() && rest[j] != 'M' && rest[j] != 'm') ++j;
      if (j >= rest.size()) break;
      if (auto r = DecodeSgrMouse(rest.substr(3, j - 3), rest[j])) out.push_back(*r);
      i += j + 1;
      continue;
    }
    if (rest.size() >= 2 && (rest[1] == '[' || rest[1] == 'O')) {
      std::size_t j = 2;
      while (j < rest.size() && !(rest[j] >= 0x40 && rest[j] <= 0x7e)) ++j;
      if (j >= rest.size()) break;
      i += j + 1;
      continue;
    }
    if (prefix || rest.size() == 1) break;
    if (auto alt = MapAltCharacter(static_cast<unsigned char>(rest[1]))) {
      out.push_back(*alt);
      i += 2;
      continue;
    }
    out.push_back(KeyEvent{false, 27});
    ++i;
  }
  held_.erase(0, i);
}
void InputDecoder::Expire(std::vector<TerminalInput>& out) {
  if (held_ == "\x1b") out.push_back(KeyEvent{false, 27});
  held_.clear();
}
}  // namespace pulldown::console
