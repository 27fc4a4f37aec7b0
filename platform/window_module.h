#pragma once

#include <string>

namespace korvalen::platform {

// The window module is a shared library beside the program, loaded only in
// window mode, so that the console line never pays for loading Qt. It exports
// one C function of this name and type.
inline constexpr const char* WindowModuleEntryName = "KorvalenRunWindow";
using WindowModuleEntry = int (*)(int argc, char** argv);

struct ModuleResult {
    bool Loaded = false;
    int ExitCode = 0;
    std::string Error;  // when not loaded: what went wrong, for standard error
};

ModuleResult RunWindowModule(const std::string& modulePath, int argc, char** argv);

}  // namespace korvalen::platform
