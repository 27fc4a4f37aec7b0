#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvalen::platform {

// The folder of the running program file, ending in '/'. Files beside the
// program are found through it, never through the current directory, so a
// copied install folder works wherever it is started from.
std::optional<std::string> ProgramDir();

// The folder that relative ("", or "../share/korvalen/" in the system's
// folders) leads to from the program's folder, ending in a separator. A ".."
// takes away the folder before it by name, since the program's path has no
// links left in it; the result is what messages show.
std::string ResolveFolder(const std::string& programDir, std::string_view relative);

}  // namespace korvalen::platform
