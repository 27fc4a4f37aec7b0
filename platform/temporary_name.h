#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvalen::platform {

// A file is replaced through a temporary file beside it whose name no user
// file has: ".Settings.ini.korvalen-XXXXXX.tmp", the X six letters or digits.
// One left behind by a save that was killed is then known for the program's
// own and removed at the next save, and nothing else ever is.

inline constexpr std::string_view TemporarySuffix = ".tmp";
inline constexpr std::size_t TemporaryRandomLength = 6;

// The name to create, with the six X for the system to fill in.
std::string TemporaryPattern(std::string_view fileName);

// Whether entry is a temporary file of a save of fileName.
bool IsOwnTemporary(std::string_view entry, std::string_view fileName);

}  // namespace korvalen::platform
