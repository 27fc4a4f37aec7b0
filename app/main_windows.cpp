// The Windows entry: a GUI-subsystem program, so a double click opens no
// console window; console mode writes to the standard output handle it was
// given.
#include <windows.h>

#include "app/console_line.h"
#include "platform/first_argument.h"

namespace korvalen {

int Korvalen() {
    // The raw command line, since the C runtime's argv keeps an empty quoted
    // argument and reads backslashes as escapes.
    if (platform::FirstArgument(platform::ProcessCommandLine()) == L"A") {
        RunConsoleMode();
        return 0;
    }
    // The Windows window is not built yet: window mode ends at once.
    return 0;
}

}  // namespace korvalen

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return korvalen::Korvalen(); }
