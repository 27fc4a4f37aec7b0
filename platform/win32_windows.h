#pragma once

// What the Windows sources of the platform layer share: a handle that closes
// itself, whole writes, and the conversion between the program's UTF-8 text
// and the wide strings of the Windows API. Windows only.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace korvalen::platform::win32 {

// Owns one kernel handle and closes it; null and INVALID_HANDLE_VALUE both
// mean none, since the API's functions answer with one or the other.
class Handle {
public:
    Handle() : handle_(INVALID_HANDLE_VALUE) {}
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    // For a function that hands out a new handle through a pointer: the one
    // held until then is closed first.
    HANDLE* Out() {
        Close();
        return &handle_;
    }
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
