/*
 * Either prints one console line and exits with 0, or starts the separate window program, passing
 * it the same arguments; if that start returns, its error text goes to standard error and the exit
 * code is 1.
 */
#include <cstdio>
#include <string>

#include "app/console_line.h"
#include "platform/program_path.h"
#include "platform/window_program.h"

namespace korvalen {

int Korvalen(int argc, char** argv) {
    if (WantsConsoleLine(argc, argv)) {
        RunConsoleMode();
        return 0;
    }
    // With no known program folder, "./" is the base the window program's folder is resolved
    // against.
    const std::string dir =
        platform::ResolveFolder(platform::ProgramDir().value_or("./"), KORVALEN_WINDOW_FROM_PROGRAM);
    const std::string error = platform::StartWindowProgram(dir + KORVALEN_WINDOW_PROGRAM_NAME, argv);
    std::fprintf(stderr, "korvalen: %s\n", error.c_str());
    return 1;
}

}  // namespace korvalen

int main(int argc, char** argv) {
    return korvalen::Korvalen(argc, argv);
}
