#include "platform/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvalen::platform {

std::string StartWindowProgram(const std::string& programPath, char** argv) {
    // execv, not execvp: the program beside this one, never one found on PATH,
    // and no shell fallback for a file that is not a program.
    execv(programPath.c_str(), argv);
    const int error = errno;
    return "cannot start the window program " + programPath + ": " + std::strerror(error);
}

}  // namespace korvalen::platform
