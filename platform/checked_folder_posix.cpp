#include "platform/checked_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/password_file.h"
#include "platform/temporary_name.h"

namespace korvalen::platform {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) close(fd_);
}

namespace {

// A group of the user's own (Debian gives each user one) is no other user;
// a shared one, such as "users", is.
bool GroupIsTheUsersOwn(gid_t gid) {
    if (gid != getegid()) return false;
    const auto passwords = ReadWholeFile("/etc/passwd");
    const auto groups = ReadWholeFile("/etc/group");
    return passwords && groups && GroupIsTheUsersAlone(*passwords, *groups, geteuid(), gid);
}

// The folder's access list as the system stores it; nothing when it has none
// beyond its mode bits. A descriptor opened with O_PATH takes no attribute
// calls, but its /proc name does.
std::optional<std::string> AccessList(int fd, bool& unknown) {
    unknown = false;
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    std::string value(1024, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t length = getxattr(name.c_str(), "system.posix_acl_access", value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<std::size_t>(length));
            return value;
        }
        if (errno == ENODATA || errno == ENOTSUP) return std::nullopt;
        if (errno != ERANGE) break;
        value.resize(value.size() * 4);
    }
    // Without /proc: through a descriptor that reads, where the folder lets
    // its user read it.
    Descriptor readable(openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.Valid()) {
        value.assign(65536, '\0');
        const ssize_t length =
            fgetxattr(readable.Get(), "system.posix_acl_access", value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<std::size_t>(length));
            return value;
        }
        if (errno == ENODATA || errno == ENOTSUP) return std::nullopt;
    }
    unknown = true;
    return std::nullopt;
}

std::uint32_t Little(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The entries of the stored form (linux/posix_acl_xattr.h): a 4-byte version,
// then 8-byte entries of a 2-byte tag, 2-byte rights and a 4-byte id, little
// endian.
constexpr std::uint32_t AclVersion = 2;
constexpr std::uint32_t AclUser = 0x02, AclGroupOwner = 0x04, AclGroup = 0x08, AclMask = 0x10,
                        AclOther = 0x20;
constexpr std::uint32_t AclWrite = 2;

bool Ours(uid_t owner, bool rootMayOwn) {
    return owner == geteuid() || (rootMayOwn && owner == 0);
}

std::string Shown(const std::string& folder) {
    return folder.size() > 1 && folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
}

bool IsHome(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    std::string named = home;
    while (named.size() > 1 && named.ends_with('/')) named.pop_back();
    return named == Shown(folder);
}

}  // namespace

PrivacyFault FolderPrivacyFault(const struct stat& info, const std::optional<std::string>& accessList,
                                bool rootMayOwn) {
    if (!Ours(info.st_uid, rootMayOwn)) return PrivacyFault::Owner;
    if (info.st_mode & S_IWOTH) return PrivacyFault::Writers;
    if (!accessList) {
        if ((info.st_mode & S_IWGRP) && !GroupIsTheUsersOwn(info.st_gid)) return PrivacyFault::Writers;
        return PrivacyFault::None;
    }
    // With a list, the group bits of the mode are its mask; each entry counts,
    // as far as the mask lets it.
    const std::string& list = *accessList;
    if (list.size() < 4 || (list.size() - 4) % 8 != 0 || Little(list, 0, 4) != AclVersion)
        return PrivacyFault::Writers;  // a form this does not know: not to be trusted
    std::uint32_t mask = 7;
    for (std::size_t at = 4; at < list.size(); at += 8) {
        if (Little(list, at, 2) == AclMask) mask = Little(list, at + 2, 2);
    }
    for (std::size_t at = 4; at < list.size(); at += 8) {
        const std::uint32_t tag = Little(list, at, 2);
        const std::uint32_t rights = Little(list, at + 2, 2);
        const std::uint32_t id = Little(list, at + 4, 4);
        if (tag == AclOther && (rights & AclWrite)) return PrivacyFault::Writers;
        if (!(rights & mask & AclWrite)) continue;
        if (tag == AclUser && id != geteuid()) return PrivacyFault::Writers;
        if (tag == AclGroupOwner && !GroupIsTheUsersOwn(info.st_gid)) return PrivacyFault::Writers;
        if (tag == AclGroup && !GroupIsTheUsersOwn(static_cast<gid_t>(id))) return PrivacyFault::Writers;
    }
    return PrivacyFault::None;
}

namespace {

// The rule for a folder that holds or would hold the user's files, on an open
// descriptor of it; why not, or nothing.
PrivacyFault CheckPrivate(int fd, bool rootMayOwn) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return PrivacyFault::Writers;
    bool unknown = false;
    const auto list = AccessList(fd, unknown);
    if (unknown) return PrivacyFault::Writers;
    return FolderPrivacyFault(info, list, rootMayOwn);
}

std::vector<std::string> Parts(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

struct Level {
    Descriptor fd;
    std::string path;  // ending in '/'
};

CheckedFolder Refused(std::string why) {
    CheckedFolder folder;
    folder.Refusal = std::move(why);
    return folder;
}

}  // namespace

CheckedFolder OpenCheckedFolder(const std::string& folder, FolderMaking making, bool rootMayOwn) {
    std::string path = folder;
    if (path.empty() || path.front() != '/') {
        std::string current(PATH_MAX, '\0');
        if (!getcwd(current.data(), current.size()))
            return Refused(std::string("нет текущей папки: ") + std::strerror(errno));
        path = current.c_str() + ("/" + path);
    }
    // The parts still to walk, the next one last.
    std::vector<std::string> pending = Parts(path);
    std::reverse(pending.begin(), pending.end());
    std::vector<Level> levels;
    levels.push_back({Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/"});
    if (!levels.back().fd.Valid()) return Refused(std::string("нет корневой папки: ") + std::strerror(errno));
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == "..") {
            if (levels.size() > 1) levels.pop_back();
            continue;
        }
        const Level& parent = levels.back();
        const std::string here = parent.path + name + "/";
        Descriptor next(openat(parent.fd.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        bool made = false;
        if (!next.Valid()) {
            if (errno != ENOENT)
                return Refused("папка " + Shown(here) + " недоступна: " + std::strerror(errno));
            if (making == FolderMaking::Never) {
                CheckedFolder missing;
                missing.Missing = true;
                return missing;
            }
            // Made there, the folder would be as safe as the one it is in.
            switch (CheckPrivate(parent.fd.Get(), false)) {
                case PrivacyFault::None: break;
                case PrivacyFault::Owner:
                    return Refused(
                        "папка " + Shown(parent.path) +
                        ", в которой была бы создана папка настроек, принадлежит другому пользователю");
                case PrivacyFault::Writers:
                    return Refused("в папку " + Shown(parent.path) +
                                   ", в которой была бы создана папка настроек, могут записывать другие "
                                   "пользователи");
            }
            if (making == FolderMaking::Check) {
                CheckedFolder missing;
                missing.Missing = true;
                return missing;
            }
            if (mkdirat(parent.fd.Get(), name.c_str(), 0700) != 0 && errno != EEXIST)
                return Refused("не удалось создать папку " + Shown(here) + ": " + std::strerror(errno));
            made = true;
            next = Descriptor(openat(parent.fd.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!next.Valid())
                return Refused("папка " + Shown(here) + " недоступна: " + std::strerror(errno));
        }
        struct stat info {};
        if (fstat(next.Get(), &info) != 0)
            return Refused("папка " + Shown(here) + " недоступна: " + std::strerror(errno));
        if (S_ISLNK(info.st_mode)) {
            // A link that the user or root made says where the user's folder
            // is; another user's could lead anywhere.
            if (!Ours(info.st_uid, true))
                return Refused("ссылку " + Shown(here) +
                               " на пути к папке настроек сделал другой пользователь");
            if (++links > 40) return Refused("папка " + Shown(here) + " недоступна: " + std::strerror(ELOOP));
            std::string target(PATH_MAX, '\0');
            const ssize_t length = readlinkat(next.Get(), "", target.data(), target.size());
            if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
                return Refused("ссылка " + Shown(here) + " не читается");
            target.resize(static_cast<std::size_t>(length));
            if (target.front() == '/') levels.resize(1);
            std::vector<std::string> parts = Parts(target);
            pending.insert(pending.end(), parts.rbegin(), parts.rend());
            continue;
        }
        if (!S_ISDIR(info.st_mode)) return Refused(Shown(here) + " не является папкой");
        if (made) {
            // A default access list of the folder above gives the new one its
            // entries.
            if (CheckPrivate(next.Get(), false) != PrivacyFault::None)
                return Refused("в созданную папку " + Shown(here) + " могут записывать другие пользователи");
        } else if (!Ours(info.st_uid, true) && !pending.empty()) {
            // Its owner could put another folder in place of anything below.
            return Refused((IsHome(here) ? "домашняя папка " : "папка ") + Shown(here) +
                           " на пути к папке настроек принадлежит другому пользователю");
        }
        levels.push_back({std::move(next), here});
    }
    switch (CheckPrivate(levels.back().fd.Get(), rootMayOwn)) {
        case PrivacyFault::None: break;
        case PrivacyFault::Owner: return Refused("папка настроек принадлежит другому пользователю");
        case PrivacyFault::Writers: return Refused("в папку настроек могут записывать другие пользователи");
    }
    CheckedFolder checked;
    checked.Fd = std::move(levels.back().fd);
    return checked;
}

}  // namespace korvalen::platform
