// Holds a file open without sharing, as an editor saving it, a sync client or
// a virus scanner may, so that no other program can open it, until a second
// file appears (a minute at most):
//   hold_file.exe <file> <release file>
// Writes "held" to standard output once it holds the file; exits with 1 when
// it cannot open it.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const HANDLE file =
        CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::puts("held");
    std::fflush(stdout);
    for (int wait = 0; wait < 1200 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES; ++wait)
        Sleep(50);
    CloseHandle(file);
    return 0;
}
