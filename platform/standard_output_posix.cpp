/*
 * Same contract as the header, with writes handed to WriteAll and the usability check reading
 * descriptor 1's access mode through fcntl.
 */
#include "platform/standard_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/files.h"

namespace korvalen::platform {

bool StandardOutputUsable() {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool WriteStandardOutput(std::string_view bytes) {
    return WriteAll(STDOUT_FILENO, bytes);
}

void IgnoreBrokenPipe() {
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace korvalen::platform
