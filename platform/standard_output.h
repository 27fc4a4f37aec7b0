#pragma once

#include <string_view>

namespace korvalen::platform {

// False when descriptor 1 is closed or not a usable descriptor, the way a
// program started without a console has no output handle.
bool StandardOutputUsable();

// Writes everything or reports failure: a full disk, a reader that has gone.
// The caller ignores SIGPIPE first (IgnoreBrokenPipe), so a closed pipe is a
// failed write, not the end of the process.
bool WriteStandardOutput(std::string_view bytes);

void IgnoreBrokenPipe();

}  // namespace korvalen::platform
