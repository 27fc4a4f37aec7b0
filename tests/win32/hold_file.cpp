// Holds a file open, as an editor saving it, a sync client or a virus scanner
// may, until a second file appears (a minute at most):
//   hold_file.exe [--share] <file> <release file>
// Without --share no other program can open the file; with it, others may
// read, write and delete it, but under Wine it still cannot be replaced.
// Writes "held" to standard output once it holds the file; exits with 1 when
// it cannot open it.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool share = argc == 4 && std::strcmp(argv[1], "--share") == 0;
    if (argc != 3 && !share) return 2;
    const char* path = argv[share ? 2 : 1];
    const char* release = argv[share ? 3 : 2];
    const DWORD mode = share ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    const HANDLE file =
        CreateFileA(path, GENERIC_READ, mode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::puts("held");
    std::fflush(stdout);
    for (int wait = 0; wait < 1200 && GetFileAttributesA(release) == INVALID_FILE_ATTRIBUTES; ++wait)
        Sleep(50);
    CloseHandle(file);
    return 0;
}
