/*
 * Gives the process's unsplit command line, or an empty view when Windows returns none.
 */
#include "platform/first_argument.h"

#include <windows.h>

namespace korvalen::platform {

std::wstring_view ProcessCommandLine() {
    const wchar_t* line = GetCommandLineW();
    return line != nullptr ? std::wstring_view(line) : std::wstring_view();
}

}  // namespace korvalen::platform
