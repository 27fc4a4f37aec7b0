#pragma once

#include <string>

namespace korvalen::platform {

// The window is a program of its own beside this one, so that this one can be
// linked statically and the console line pays for no dynamic loader. Starting
// it replaces the running process: the process id, the arguments (argv[0]
// included), the open descriptors and the environment stay, and the window's
// exit code becomes the process's.
//
// Returns only when the program could not be started, with what went wrong,
// for standard error.
std::string StartWindowProgram(const std::string& programPath, char** argv);

}  // namespace korvalen::platform
