#include "platform/standard_output.h"

#include "platform/win32_windows.h"

namespace korvalen::platform {
namespace {

// Null: started with neither a console nor a redirection. 0x10001 counts as
// no handle as well. INVALID_HANDLE_VALUE is not tested: a write to it fails,
// which is silent too.
HANDLE OutputHandle() {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x10001)))
        return nullptr;
    return handle;
}

}  // namespace

bool StandardOutputUsable() {
    return OutputHandle() != nullptr;
}

// Straight to the handle, past the C runtime, whose text mode would turn LF
// into CR LF.
bool WriteStandardOutput(std::string_view bytes) {
    const HANDLE handle = OutputHandle();
    return handle != nullptr && win32::WriteAll(handle, bytes);
}

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
void IgnoreBrokenPipe() {}

}  // namespace korvalen::platform
