#include "platform/folder_lookup.h"
#include "platform/win32_windows.h"

namespace korvalen::platform {

FolderLookup::FolderLookup(std::string folder) : folder_(std::move(folder)) {}

// The file system finds the name whatever its case, so nothing is listed.
std::optional<FolderEntry> FolderLookup::Find(std::string_view name) {
    std::string path = folder_;
    path += name;
    const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    const EntryKind kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
    return FolderEntry{std::string(name), kind};
}

}  // namespace korvalen::platform
