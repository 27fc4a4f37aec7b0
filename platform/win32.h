#pragma once

// What the Windows sources of the platform layer share: a handle that closes
// itself, whole writes, and the conversion between the program's UTF-8 text
// and the wide strings of the Windows API. Windows only.

#include <windows.h>
// windows.h makes ReplaceFile a macro for ReplaceFileA or ReplaceFileW, which
// would rename platform::ReplaceFile wherever both are seen.
#undef ReplaceFile

#include <string>
#include <string_view>
#include <utility>

namespace korvalen::platform::win32 {

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    bool Close();
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// Writes all of bytes, going on after partial writes; false on the first
// failure (a closed pipe, a full disk, a handle not open for writing).
bool WriteAll(HANDLE handle, std::string_view bytes);

// Paths are UTF-8 inside the program; malformed sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace korvalen::platform::win32
