// Coverage-guided: libFuzzer's input is a script of chunks. Each chunk starts with a control
// byte (its low six bits plus one: the chunk's length; bit 6: the Esc wait passes after it; bit
// 7: mouse reports switch on or off before it), then its bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "decoder_checks.h"
#include "pulldown/console/input_decoder.h"

namespace console = pulldown::console;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::InputDecoder decoder(console::SomeTerminfoKeys());
  bool reporting = false;
  std::vector<console::TerminalInput> events;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < script.size();) {
    const auto control = static_cast<std::uint8_t>(script[at++]);
    if ((control & 0x80) != 0) decoder.SetMouseReporting(reporting = !reporting);
    const std::string_view chunk = script.substr(at, (control & 0x3F) + 1u);
    at += chunk.size();
    events.clear();
    decoder.Feed(chunk, events);
    Require(console::InputDecoderProbe::HeldBytes(decoder) <= console::kMostHeldBytes);
    if ((control & 0x40) != 0) {
      decoder.Expire(events);
      Require(!decoder.AwaitsExpiry());
    }
    for (const console::TerminalInput& event : events) Require(console::IsValid(event));
  }
  return 0;
}
