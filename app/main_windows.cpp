// The Windows entry: a GUI-subsystem program, so a double click opens no
// console window; console mode writes to the standard output handle it was
// given.
#include <windows.h>

#include "app/console_line.h"
#include "platform/clock_seed.h"
#include "platform/first_argument.h"
#include "platform/program_path.h"
#include "ui/win32/main_window.h"

namespace korvalen {

int Korvalen() {
    // The raw command line, since the C runtime's argv keeps an empty quoted
    // argument and reads backslashes as escapes.
    if (platform::FirstArgument(platform::ProcessCommandLine()) == L"A") {
        RunConsoleMode();
        return 0;
    }
    ui::win32::WindowEnvironment environment;
    environment.ProgramDir = platform::ProgramDir().value_or(".\\");
    environment.Seed = platform::ClockSeed();
    return ui::win32::RunMainWindow(std::move(environment));
}

}  // namespace korvalen

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return korvalen::Korvalen();
}
