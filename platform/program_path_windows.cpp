#include "platform/program_path.h"

#include "platform/win32_windows.h"

namespace korvalen::platform {

std::optional<std::string> ProgramDir() {
    // The wide form, so that a folder whose name the ANSI code page cannot
    // hold (Cyrillic under a Western locale) still works.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Cut short: the path is longer than the buffer.
        if (path.size() >= 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return std::nullopt;
    path.resize(separator);
    return win32::Narrow(path) + '\\';
}

}  // namespace korvalen::platform
