#include <io.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/in_place.h"
#include "platform/settings_location.h"
#include "platform/temporary_name.h"
#include "platform/win32_windows.h"

namespace korvalen::platform {
namespace {

using win32::Handle;
using win32::Narrow;
using win32::Widen;

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str());
}

// The form Windows itself shows: absolute, with backslashes.
std::string FullPath(const std::string& path) {
    const std::wstring wide = Widen(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return Narrow(full);
}

// Six characters that make the temporary file's name one of a kind; a
// collision just means the next try.
std::wstring UniquePart(std::uint64_t seed) {
    constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring part;
    for (int i = 0; i < 6; ++i) {
        part += letters[seed % 36];
        seed /= 36;
    }
    return part;
}

// A new file beside name in folder, under a name that marks it as the
// program's own temporary file, so that one a killed process leaves is
// removed at the next save; path is set to it. Invalid, with the system's
// error, when the folder refuses it.
Handle CreateOwnTemporary(const std::wstring& folder, const std::wstring& name, DWORD flags,
                          std::wstring& path) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    auto seed = static_cast<std::uint64_t>(counter.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32);
    Handle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt, seed = seed * 6364136223846793005u + 1) {
        path = folder + L"." + name + L".korvalen-" + UniquePart(seed >> 20) + L".tmp";
        file.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return file;
}

// Temporary files of saves that were killed before their move. One that a
// save in progress holds open is not shared for deleting, so it stays.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = folder + L"." + name + L".korvalen-*.tmp";
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::string ownName = Narrow(name);
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsOwnTemporary(Narrow(entry.cFileName), ownName)) {
            DeleteFileW((folder + entry.cFileName).c_str());
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// Access is denied while another handle is open on the file being replaced.
bool ReplaceMayClear(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// One write and no cut: a kill between a write and a cut would leave the new
// text followed by the old one's tail.
bool WriteInPlace(const std::wstring& target, std::string_view bytes) {
    Handle file(CreateFileW(target.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    return file.Valid() && GetFileType(file.Get()) == FILE_TYPE_DISK && GetFileSizeEx(file.Get(), &size) &&
           win32::WriteAll(file.Get(), InPlaceBytes(bytes, static_cast<std::uint64_t>(size.QuadPart))) &&
           FlushFileBuffers(file.Get()) && file.Close();
}

}  // namespace

WriteError RefusedWrite(const std::string& path) {
    return {"Unable to write to " + FullPath(path)};
}

bool WriteAll(int fd, std::string_view bytes) {
    // The descriptor's handle, not _write: the C runtime's text mode would
    // add CRs.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && win32::WriteAll(handle, bytes);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

struct DiskRead {
    enum { Missing, Read, Failed, TooLarge } outcome = Missing;
    std::string bytes;
    DWORD error = 0;  // why a file that is there was not read
};

DiskRead ReadDiskFile(const std::string& path, std::uint64_t limit) {
    // Sharing everything: an editor may hold the file open.
    Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS, and is
        // no file; a file held open without sharing still shows its attributes.
        return {FileExists(path) ? DiskRead::Failed : DiskRead::Missing, {}, error};
    }
    // A device (CON, a pipe) would never end.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) return {DiskRead::Failed, {}, GetLastError()};
    if (static_cast<std::uint64_t>(size.QuadPart) > limit) return {DiskRead::TooLarge, {}, 0};
    // What the file held when it was opened, and no more, even while another
    // program appends to it.
    std::string bytes;
    auto left = static_cast<std::uint64_t>(size.QuadPart);
    char buffer[65536];
    while (left > 0) {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(left < sizeof buffer ? left : sizeof buffer);
        if (!ReadFile(file.Get(), buffer, wanted, &count, nullptr)) {
            return {DiskRead::Failed, {}, GetLastError()};
        }
        if (count == 0) break;
        bytes.append(buffer, count);
        left -= count;
    }
    return {DiskRead::Read, std::move(bytes), 0};
}

// The system's own words for an error, in the system's language.
std::string SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length != 0 && text ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "код ошибки " + std::to_string(error) : Narrow(reason);
}

bool HeldByAnother(const DiskRead& file) {
    return file.outcome == DiskRead::Failed &&
           (file.error == ERROR_SHARING_VIOLATION || file.error == ERROR_LOCK_VIOLATION);
}

// An editor saving, a sync client or a virus scanner holds the file for
// moments; ten more tries over a second outlast most of them.
constexpr int HeldRetries = 10;
constexpr DWORD HeldRetryPause = 100;

DiskRead ReadUnlessHeldLong(const std::string& path, std::uint64_t limit) {
    DiskRead file = ReadDiskFile(path, limit);
    for (int retry = 0; retry < HeldRetries && HeldByAnother(file); ++retry) {
        Sleep(HeldRetryPause);
        file = ReadDiskFile(path, limit);
    }
    return file;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    DiskRead file = ReadUnlessHeldLong(path, UINT64_MAX);
    if (file.outcome != DiskRead::Read) return std::nullopt;
    return std::move(file.bytes);
}

ProfileFile ReadProfileFile(const std::string& path) {
    DiskRead file = ReadUnlessHeldLong(path, ProfileFileLimit);
    switch (file.outcome) {
        case DiskRead::Missing: return {};
        case DiskRead::Read: return {ProfileFile::Read, std::move(file.bytes), {}};
        case DiskRead::TooLarge: return {ProfileFile::TooLarge, {}, {}};
        case DiskRead::Failed: break;
    }
    return {ProfileFile::Unreadable, {}, SystemReason(file.error)};
}

ProfileFile ReadProfileFileIn(const std::string& folder, const std::string& name, bool) {
    return ReadProfileFile(folder + name);
}

std::string FolderNotPrivate(const std::string&) {
    // The user's application data folder is kept from other users by its
    // access list, which Windows gives it.
    return {};
}

std::string ProgramFolderNotPrivate(const std::string&) {
    return {};
}

bool FolderWritable(const std::string& folder) {
    // Windows says whether a file may be made only by making one: the access
    // lists of Program Files, a read-only share or medium. The folder's
    // read-only attribute means nothing for its files. The probe goes as its
    // handle closes, and one a killed process leaves the next save removes.
    std::wstring probe;
    return CreateOwnTemporary(Widen(folder), L"Settings.ini",
                              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                              probe)
        .Valid();
}

std::optional<WriteError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::wstring target = Widen(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // The read-only attribute is how a user on Windows protects the file.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return RefusedWrite(path);
    }

    const auto separator = target.find_last_of(L"\\/");
    const std::wstring folder = separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring name = target.substr(folder.size());
    if (name.empty()) return RefusedWrite(path);

    // Beside the file, so the move below stays on one volume and cannot turn
    // into a copy.
    std::wstring temporary;
    Handle file = CreateOwnTemporary(folder, name, FILE_ATTRIBUTE_NORMAL, temporary);
    if (!file.Valid()) return RefusedWrite(path);

    const bool written = win32::WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) && file.Close();
    if (!written) {
        file.Close();
        DeleteFileW(temporary.c_str());
        return RefusedWrite(path);
    }
    // rename() would refuse to replace an existing file, so every save after
    // the first would fail.
    const auto replace = [&] {
        return MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    };
    bool replaced = replace();
    // A file open anywhere cannot be replaced (under Wine whatever it shares,
    // the program's own console line included): waited out as the read is.
    for (int retry = 0; !replaced && retry < HeldRetries && ReplaceMayClear(GetLastError()); ++retry) {
        Sleep(HeldRetryPause);
        replaced = replace();
    }
    // A holder that lets others write still lets the choices through; only
    // a crash in these few moments could then leave half a file.
    if (!replaced) replaced = attributes != INVALID_FILE_ATTRIBUTES && WriteInPlace(target, bytes);
    DeleteFileW(temporary.c_str());
    if (!replaced) return RefusedWrite(path);
    RemoveStaleTemporaries(folder, name);
    return std::nullopt;
}

FolderSave ReplaceFileInFolder(const std::string& folder, std::string_view name, bool makeFolder,
                               const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    // The folder's access list, which Windows gives the user's application
    // data folder, keeps others out: nothing there to check at each step.
    if (!DirectoryExists(folder)) {
        if (!makeFolder) return {FolderSave::FolderGone};
        MakeFolders(folder);
    }
    const std::string path = folder + std::string(name);
    const bool exists = FileExists(path);
    const auto old = exists ? ReadWholeFile(path) : std::optional<std::string>("");
    if (!old || WriteFileAtomically(path, newBytes(*old))) return {FolderSave::Refused};
    return {};
}

}  // namespace korvalen::platform
