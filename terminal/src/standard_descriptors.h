#pragma once

namespace pulldown::console {

// Opens each of standard input, output and error that the program was started without on
// /dev/null, so that no descriptor opened later (a pipe, the terminal) takes its number and
// receives what is meant for it.
void OpenClosedStandardDescriptors();

}  // namespace pulldown::console
