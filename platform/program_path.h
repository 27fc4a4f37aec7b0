#pragma once

#include <optional>
#include <string>

namespace korvalen::platform {

// The folder of the running program file, ending in '/'. Files beside the
// program are found through it, never through the current directory, so a
// copied install folder works wherever it is started from.
std::optional<std::string> ProgramDir();

}  // namespace korvalen::platform
