#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>

#include "platform/folder_lookup.h"

namespace korvalen::platform {
namespace {

EntryKind KindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

// What the entry at path is, its links followed.
EntryKind KindAt(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? KindOf(info) : EntryKind::Other;
}

// One character of a name, case folded, and how many bytes it took. Unicode's
// case folding also takes the Kelvin sign to k and the long s to s, so a name
// with either is the same name as the ASCII one.
std::pair<unsigned char, std::size_t> FoldedAt(std::string_view name, std::size_t at) {
    const std::string_view rest = name.substr(at);
    if (rest.starts_with("\xE2\x84\xAA")) return {'k', 3};
    if (rest.starts_with("\xC5\xBF")) return {'s', 2};
    auto c = static_cast<unsigned char>(rest.front());
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    return {c, 1};
}

bool SameButForCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto [x, xLength] = FoldedAt(a, i);
        const auto [y, yLength] = FoldedAt(b, j);
        if (x != y) return false;
        i += xLength;
        j += yLength;
    }
    return i == a.size() && j == b.size();
}

std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    DIR* const dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

FolderLookup::FolderLookup(std::string folder) : folder_(std::move(folder)) {}

std::optional<FolderEntry> FolderLookup::Find(std::string_view name) {
    // As spelt, without listing: a folder that may be searched but not read
    // still gives the names its user knows.
    std::string path = folder_;
    path += name;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        return FolderEntry{std::string(name), S_ISLNK(info.st_mode) ? KindAt(path) : KindOf(info)};
    }
    if (!names_) names_ = List(folder_);
    const std::string* found = nullptr;
    for (const std::string& candidate : *names_) {
        if (SameButForCase(candidate, name) && (!found || candidate < *found)) found = &candidate;
    }
    if (!found) return std::nullopt;
    return FolderEntry{*found, KindAt(folder_ + *found)};
}

}  // namespace korvalen::platform
