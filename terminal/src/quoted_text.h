#pragma once

#include <string>
#include <string_view>

namespace pulldown::console {

// Text from outside (an environment variable, say) as a message shows it: in single quotes,
// every byte outside printable ASCII and every quote and backslash escaped as in C (\n, \e,
// \x9b, \', \\), so that nothing in it reaches the terminal as a control.
std::string Quoted(std::string_view text);

}  // namespace pulldown::console
