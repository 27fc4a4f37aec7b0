#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen::platform {

enum class EntryKind {
    File,    // a regular file, or a link to one
    Folder,  // a folder, or a link to one
    Other,   // anything else: a device, a FIFO, a link that leads nowhere
};

struct FolderEntry {
    std::string Name;  // as the folder spells it
    EntryKind Kind = EntryKind::Other;

    bool operator==(const FolderEntry&) const = default;
};

// Names looked up in one folder as a person who brought the files over from
// Windows expects: the entry spelt exactly as asked, and where there is none,
// one whose name differs from it only in case (of the first of several, in
// byte order of their names). Case is ignored in ASCII names; a name outside
// ASCII is found only as spelt. The folder is listed at most once, however
// many names are looked up. On Windows the file system itself ignores case,
// and the name is given back as asked.
class FolderLookup {
public:
    // folder ends in a separator.
    explicit FolderLookup(std::string folder);

    std::optional<FolderEntry> Find(std::string_view name);

private:
    std::string folder_;
    std::optional<std::vector<std::string>> names_;  // listed at the first name not there as spelt
};

}  // namespace korvalen::platform
