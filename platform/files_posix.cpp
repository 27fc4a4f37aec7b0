#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/capped_read.h"
#include "platform/password_file.h"
#include "platform/temporary_name.h"

namespace korvalen::platform {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

WriteError RefusedWrite(const std::string& path) {
    return {"Unable to write to " + path};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

template <typename Bytes>
struct FileRead {
    bool regular = false;  // a regular file, or a link to one
    std::optional<Bytes> bytes;
    int error = 0;           // why a regular file was not read
    bool tooLarge = false;   // over the limit, so not read
    std::uint64_t size = 0;  // the whole file's, when read
};

// Room for size bytes, and the first size of them kept: a string, whose
// contents are cleared first, or bytes that the read alone writes.
void MakeRoom(std::string& bytes, std::size_t size) {
    bytes.assign(size, '\0');
}
void MakeRoom(ReadBytes& bytes, std::size_t size) {
    bytes = ReadBytes(size);
}
void KeepFirst(std::string& bytes, std::size_t size) {
    bytes.resize(size);
}
void KeepFirst(ReadBytes& bytes, std::size_t size) {
    bytes.Truncate(size);
}

// Only a regular file is read, and only the bytes it holds when opened: a
// FIFO would block the open, and a device such as /dev/zero never ends.
template <typename Bytes = std::string>
FileRead<Bytes> ReadRegularFile(const std::string& path, std::uint64_t limit = UINT64_MAX,
                                std::size_t atMost = SIZE_MAX) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file.Valid()) {
        const int error = errno;
        return {stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode), std::nullopt, error};
    }
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (static_cast<std::uint64_t>(info.st_size) > limit) return {true, std::nullopt, 0, true};
    Bytes bytes;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    MakeRoom(bytes, static_cast<std::size_t>(std::min<std::uint64_t>(size, atMost)));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            return {true, std::nullopt, errno};
        }
        if (count == 0) break;  // it shrank since it was opened
        filled += static_cast<std::size_t>(count);
    }
    KeepFirst(bytes, filled);
    return {true, std::move(bytes), 0, false, size};
}

// The file that a write to path changes: the end of its chain of symbolic
// links, which need not exist yet. Nothing when the chain cannot be followed.
std::optional<std::string> LinkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        if (target.empty()) return std::nullopt;
        if (target.front() != '/') {
            const auto slash = path.rfind('/');
            target.insert(0, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
        }
        path = std::move(target);
    }
    return std::nullopt;
}

// The umask read without setting it: setting it, even back at once, would
// leave every file another thread makes meanwhile open to all. /proc gives
// its files no size, so it is read to its end.
mode_t CurrentUmask() {
    std::string status;
    FileDescriptor file(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char chunk[4096];
    for (ssize_t count = 0; file.Valid() && (count = read(file.Get(), chunk, sizeof chunk)) != 0;) {
        if (count < 0) {
            if (errno == EINTR) continue;
            break;
        }
        status.append(chunk, static_cast<std::size_t>(count));
    }
    const std::string_view key = "\nUmask:";
    std::size_t next = status.find(key);
    if (next == std::string::npos) return 022;  // no /proc: the usual mask
    next += key.size();
    while (next < status.size() && (status[next] == '\t' || status[next] == ' ')) ++next;
    mode_t mask = 0;
    for (; next < status.size() && status[next] >= '0' && status[next] <= '7'; ++next)
        mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(status[next] - '0'));
    return mask & 0777;
}

// A group of the user's own (Debian gives each user one) is no other user;
// a shared one, such as "users", is.
bool GroupIsTheUsersOwn(gid_t gid) {
    if (gid != getegid()) return false;
    const auto passwords = ReadWholeFile("/etc/passwd");
    const auto groups = ReadWholeFile("/etc/group");
    return passwords && groups && GroupIsTheUsersAlone(*passwords, *groups, geteuid(), gid);
}

// A save holds a lock on its temporary file until it is renamed, so a file
// that can be locked is one whose save was killed. Another program's files
// never match the name.
void RemoveStaleTemporaries(const std::string& folder, std::string_view fileName) {
    const std::string listed = folder.empty() ? std::string(".") : folder;
    DIR* const dir = opendir(listed.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsOwnTemporary(entry->d_name, fileName)) continue;
        const std::string path = folder + entry->d_name;
        FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat info {};
        if (file.Valid() && fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
            flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    return ReadRegularFile(path).bytes;
}

bool FolderWritable(const std::string& folder) {
    // A read-only mount refuses root too; the C library's answer below may
    // come from the mode bits alone where the kernel lacks faccessat2.
    struct statvfs system {};
    if (statvfs(folder.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY)) return false;
    // Access control lists count, not only the mode bits; asked with the
    // rights the process writes with, which differ from its real ones when
    // they were changed.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string FolderNotPrivate(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return {};
    if (info.st_uid != geteuid()) return "папка настроек принадлежит другому пользователю";
    if ((info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && !GroupIsTheUsersOwn(info.st_gid)))
        return "в папку настроек могут записывать другие пользователи";
    return {};
}

CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit) {
    return ReadFileStart(path, SIZE_MAX, limit);
}

CappedRead ReadFileStart(const std::string& path, std::size_t atMost, std::uint64_t limit) {
    FileRead file = ReadRegularFile<ReadBytes>(path, limit, atMost);
    if (file.tooLarge) return {CappedRead::TooLarge, {}};
    if (!file.bytes) return {};
    return {CappedRead::Read, std::move(*file.bytes), file.size};
}

ProfileFile ReadProfileFile(const std::string& path) {
    FileRead file = ReadRegularFile(path, ProfileFileLimit);
    if (!file.regular) return {};
    if (file.tooLarge) return {ProfileFile::TooLarge, {}, {}};
    // Permissions and faults of the disk do not clear in a second: no retry.
    if (!file.bytes) return {ProfileFile::Unreadable, {}, std::strerror(file.error)};
    return {ProfileFile::Read, std::move(*file.bytes), {}};
}

std::optional<WriteError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // A linked file is written where it is, so the link stays a link.
    const auto target = LinkTarget(path);
    if (!target) return RefusedWrite(path);
    // A new file gets what the user's umask gives any file they make.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat info {};
    if (stat(target->c_str(), &info) == 0) {
        constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
        if (!S_ISREG(info.st_mode) || (info.st_mode & anyWrite) == 0 || access(target->c_str(), W_OK) != 0) {
            return RefusedWrite(path);
        }
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return RefusedWrite(path);
    }

    const auto slash = target->rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target->substr(0, slash + 1);
    const std::string name = target->substr(folder.size());
    RemoveStaleTemporaries(folder, name);

    std::string temporary = folder + TemporaryPattern(name);
    FileDescriptor file(mkostemps(temporary.data(), static_cast<int>(TemporarySuffix.size()), O_CLOEXEC));
    if (!file.Valid()) return RefusedWrite(path);
    // Held until the rename, so that another save's clean-up leaves this file.
    const bool written = flock(file.Get(), LOCK_EX) == 0 && fchmod(file.Get(), mode) == 0 &&
                         WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
    if (!written || rename(temporary.c_str(), target->c_str()) != 0) {
        unlink(temporary.c_str());
        return RefusedWrite(path);
    }
    file.Close();
    return std::nullopt;
}

}  // namespace korvalen::platform
