// Stands in for the window program: prints what it was started with, one
// item a line, and exits with the code asked for by an argument "exit=N".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/program_path.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    for (int i = 0; i < argc; ++i) {
        std::printf("argv[%d]=%s\n", i, argv[i]);
        if (std::strncmp(argv[i], "exit=", 5) == 0) exitCode = std::atoi(argv[i] + 5);
    }
    std::printf("dir=%s\n", korvalen::platform::ProgramDir().value_or("?").c_str());
    std::printf("parent=%d\n", static_cast<int>(getppid()));
    return exitCode;
}
