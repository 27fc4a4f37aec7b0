#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvalen::platform {

// An open descriptor, closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // False when closing reported an error, as a write held back may.
    bool Close() { return fd_ < 0 || close(Release()) == 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// What may be done about a folder that is not there yet.
enum class FolderMaking {
    Never,  // the program's own folder: looked for, never made
    Check,  // the user's own, before its first save: the folder it would be made in is checked
    Make,   // the user's own, at a save: made, with the folders above it, for the user alone
};

// A folder opened and checked at one moment, so that what is done in it
// afterwards, relative to Fd, happens in the folder that was checked, whatever
// is renamed or linked in its place meanwhile. Every folder on the way is
// opened from the one above it without following a link; a link on the way
// is followed only where the user or root made it. On the way, every folder
// is the user's or root's; the folder itself, every folder made and the one
// it is made in, are the user's and no other user may write in them (mode
// bits, or an access list entry).
struct CheckedFolder {
    Descriptor Fd;         // the folder, when it is there and may be used
    bool Missing = false;  // it is not there (and was not to be made)
    std::string Refusal;   // why it may not be used; then Fd is not valid
};

// rootMayOwn: the program's own folder, which root may own where the user
// may write in it (a group of the user's alone), is checked so; the user's
// own folder is theirs.
CheckedFolder OpenCheckedFolder(const std::string& folder, FolderMaking making, bool rootMayOwn = false);

// Why a folder of the given state may not hold the user's files, by its mode
// bits and its access list (the text of its system.posix_acl_access, or
// nothing when it has none): another user owns it, or may write in it.
// Empty when it may.
enum class PrivacyFault { None, Owner, Writers };
PrivacyFault FolderPrivacyFault(const struct stat& info, const std::optional<std::string>& accessList,
                                bool rootMayOwn = false);

}  // namespace korvalen::platform
