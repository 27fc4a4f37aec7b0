#include <cstdint>

#include "platform/files.h"
#include "platform/settings_location.h"
#include "platform/win32.h"

namespace korvalen::platform {

using win32::Handle;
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

bool FolderWritable(const std::string& folder) {
    // Windows says whether a file may be made only by making one: the access
    // lists of Program Files, a read-only share or medium. The folder's
    // read-only attribute means nothing for its files. The name is one the
    // next save removes, should this process be killed before its close.
    constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    const std::wstring base = Widen(folder) + L".Settings.ini.korvalen-";
    auto seed = (std::uint64_t{GetCurrentProcessId()} << 16) ^ GetTickCount();
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::wstring part;
        for (int i = 0; i < 6; ++i, seed /= 36) part += letters[seed % 36];
        const Handle probe(CreateFileW(
            (base + part + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (probe.Valid()) return true;
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
        seed = seed * 6364136223846793005u + static_cast<std::uint64_t>(attempt) + 1;
    }
    return false;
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
