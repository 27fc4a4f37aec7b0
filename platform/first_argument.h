#pragma once

#include <string>
#include <string_view>

namespace korvalen::platform {

// The first argument after the program's name in a whole command line, by the
// program's own splitting rule, which is not the C runtime's:
// every run of characters up to 0x20 separates; a double quote starts or ends
// a quoted run that may hold blanks, and is dropped; an empty quoted argument
// ("") is skipped; a backslash is an ordinary character. Empty when there is
// no argument.
std::wstring FirstArgument(std::wstring_view commandLine);

#ifdef _WIN32
// The process's command line as Windows passed it, unsplit.
std::wstring_view ProcessCommandLine();
#endif

}  // namespace korvalen::platform
