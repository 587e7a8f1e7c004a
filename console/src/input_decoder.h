#pragma once
// A first decoder of what a terminal sends, until the full one: plain and UTF-8 keys, the
// terminfo key strings, SGR mouse reports, Esc with a letter; other CSI and SS3 sequences dropped.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "key_mapping.h"
#include "mouse_report.h"
#include "pulldown/console/backend.h"

namespace pulldown::console {
using TerminalInput = std::variant<KeyEvent, MouseReport>;
struct KeyString {
  std::string bytes;
  TerminalKey key;
};
class InputDecoder {
 public:
  explicit InputDecoder(std::vector<KeyString> terminfoKeys = {})
      : keys_(std::move(terminfoKeys)) {}
  void Feed(std::string_view bytes, std::vector<TerminalInput>& out);
  bool Holding() const { return !held_.empty(); }
  void Expire(std::vector<TerminalInput>& out);

 private:
  std::vector<KeyString> keys_;
  std::string held_;
};
}  // namespace pulldown::console
