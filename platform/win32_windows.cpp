/*
 * Implements the shared Windows helpers: closing a Handle, whole writes in chunks, and UTF-8 to
 * UTF-16 conversion both ways, each conversion measuring the result first and then filling it.
 */
#include "platform/win32_windows.h"

#include <algorithm>
#include <climits>

namespace korvalen::platform::win32 {

bool Handle::Close() {
    if (!Valid()) return true;
    const HANDLE handle = handle_;
    // Marked invalid before CloseHandle, so even after a failed close the destructor finds nothing
    // left to close.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    // WriteFile takes a 32-bit count.
    constexpr std::size_t chunk = 1u << 30;
    while (!bytes.empty()) {
        const auto count = static_cast<DWORD>(std::min(bytes.size(), chunk));
        DWORD written = 0;
        // A write reporting zero bytes counts as failure, since the loop would otherwise never
        // end.
        if (!WriteFile(handle, bytes.data(), count, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::wstring Widen(std::string_view utf8) {
    // Empty input, or input longer than an int can count, returns an empty string, as the API
    // takes int lengths.
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace korvalen::platform::win32
