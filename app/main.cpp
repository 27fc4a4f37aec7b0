#include <cstdio>
#include <string>

#include "app/console_line.h"
#include "platform/program_path.h"
#include "platform/window_module.h"

namespace korvalen {

int Korvalen(int argc, char** argv) {
    if (WantsConsoleLine(argc, argv)) {
        RunConsoleMode();
        return 0;
    }
    const std::string dir = platform::ProgramDir().value_or("./");
    const auto window = platform::RunWindowModule(dir + KORVALEN_UI_MODULE_NAME, argc, argv);
    if (!window.Loaded) {
        std::fprintf(stderr, "korvalen: %s\n", window.Error.c_str());
        return 1;
    }
    return window.ExitCode;
}

}  // namespace korvalen

int main(int argc, char** argv) { return korvalen::Korvalen(argc, argv); }
