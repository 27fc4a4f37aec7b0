#include "platform/files.h"
#include "platform/settings_location.h"
#include "platform/win32_windows.h"

namespace korvalen::platform {

using win32::Narrow;
using win32::Widen;

std::optional<std::string> UserSettingsFolder() {
    // The variable Windows sets to the roaming application data folder, rather
    // than SHGetKnownFolderPath: shell32 would load the window's DLLs into the
    // console line, which starts with kernel32 alone.
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = GetEnvironmentVariableW(L"APPDATA", value.data(), static_cast<DWORD>(value.size()));
    if (length >= value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(L"APPDATA", value.data(), static_cast<DWORD>(value.size()));
    }
    if (length == 0 || length >= value.size()) return std::nullopt;
    value.resize(length);
    while (!value.empty() && (value.back() == L'\\' || value.back() == L'/')) value.pop_back();
    // A relative value would move with the current directory.
    const bool absolute = (value.size() >= 2 && value[1] == L':') || value.starts_with(L"\\\\");
    if (!absolute) return std::nullopt;
    return Narrow(value) + "\\Korvalen\\";
}

bool MakeFolders(const std::string& folder) {
    // Every folder on the way, from the top; those that exist, and the drive
    // or the share's name, refuse harmlessly.
    const std::wstring wide = Widen(folder);
    for (auto at = wide.find_first_of(L"\\/"); at != std::wstring::npos;
         at = wide.find_first_of(L"\\/", at + 1)) {
        if (at > 0) CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryW(wide.c_str(), nullptr);
    return DirectoryExists(folder);
}

}  // namespace korvalen::platform
