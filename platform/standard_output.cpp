/*
 * Checks descriptor 1 and writes bytes to it whole, looping over partial and interrupted writes
 * until none remain or one fails.
 */
#include "platform/standard_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace korvalen::platform {

bool StandardOutputUsable() {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    // Negative flags mean descriptor 1 is closed; a read-only one fails too.
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool WriteStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

}  // namespace korvalen::platform
