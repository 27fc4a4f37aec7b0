#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/capped_read.h"
#include "platform/checked_folder.h"
#include "platform/temporary_name.h"

namespace korvalen::platform {
namespace {

using FileDescriptor = Descriptor;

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
    mode_t other = 0;      // the type of what is there instead (S_IFIFO, S_IFDIR...), or 0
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

// A folder is no file of that name, as on Windows; a FIFO or a device is
// something other than a file.
mode_t OtherThanAFile(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) ? 0 : info.st_mode & S_IFMT;
}

// Only a regular file is read, and only the bytes it holds when opened: a
// FIFO would block the open, and a device such as /dev/zero never ends.
template <typename Bytes = std::string>
FileRead<Bytes> ReadRegularFile(const std::string& path, std::uint64_t limit = UINT64_MAX,
                                int folder = AT_FDCWD, std::size_t atMost = SIZE_MAX) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    FileDescriptor file(openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file.Valid()) {
        const int error = errno;
        const bool there = fstatat(folder, path.c_str(), &info, 0) == 0;
        return {there && S_ISREG(info.st_mode), there ? OtherThanAFile(info) : 0, std::nullopt, error};
    }
    if (fstat(file.Get(), &info) != 0) return {};
    if (!S_ISREG(info.st_mode)) return {false, OtherThanAFile(info), std::nullopt};
    if (static_cast<std::uint64_t>(info.st_size) > limit) return {true, 0, std::nullopt, 0, true};
    Bytes bytes;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    MakeRoom(bytes, static_cast<std::size_t>(std::min<std::uint64_t>(size, atMost)));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            return {true, 0, std::nullopt, errno};
        }
        if (count == 0) break;  // it shrank since it was opened
        filled += static_cast<std::size_t>(count);
    }
    KeepFirst(bytes, filled);
    return {true, 0, std::move(bytes), 0, false, size};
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

// What is there in place of a file, in the words the window shows.
std::string NotAFileReason(mode_t type) {
    switch (type) {
        case S_IFIFO: return "это не обычный файл, а именованный канал";
        case S_IFCHR:
        case S_IFBLK: return "это не обычный файл, а устройство";
        case S_IFSOCK: return "это не обычный файл, а сокет";
        default: return "это не обычный файл";
    }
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
    return OpenCheckedFolder(folder, FolderMaking::Check).Refusal;
}

std::string ProgramFolderNotPrivate(const std::string& folder) {
    return OpenCheckedFolder(folder, FolderMaking::Never, true).Refusal;
}

CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit) {
    return ReadFileStart(path, SIZE_MAX, limit);
}

CappedRead ReadFileStart(const std::string& path, std::size_t atMost, std::uint64_t limit) {
    FileRead file = ReadRegularFile<ReadBytes>(path, limit, AT_FDCWD, atMost);
    if (file.other) return {CappedRead::NotAFile, {}};
    if (file.tooLarge) return {CappedRead::TooLarge, {}};
    if (!file.bytes) return {};
    return {CappedRead::Read, std::move(*file.bytes), file.size};
}

namespace {

ProfileFile ProfileFileAt(int folder, const std::string& path) {
    FileRead file = ReadRegularFile(path, ProfileFileLimit, folder);
    // Something there that is no file is not a missing file: saying so would
    // send the user looking for one.
    if (file.other) return {ProfileFile::Unreadable, {}, NotAFileReason(file.other)};
    if (!file.regular) return {};
    if (file.tooLarge) return {ProfileFile::TooLarge, {}, {}};
    // Permissions and faults of the disk do not clear in a second: no retry.
    if (!file.bytes) return {ProfileFile::Unreadable, {}, std::strerror(file.error)};
    return {ProfileFile::Read, std::move(*file.bytes), {}};
}

}  // namespace

ProfileFile ReadProfileFile(const std::string& path) {
    return ProfileFileAt(AT_FDCWD, path);
}

ProfileFile ReadProfileFileIn(const std::string& folder, const std::string& name, bool programFolder) {
    // Read in the folder as checked now, not wherever its path leads later.
    const CheckedFolder checked = OpenCheckedFolder(folder, FolderMaking::Never, programFolder);
    if (checked.Missing) return {};
    if (!checked.Fd.Valid()) return {ProfileFile::Refused, {}, checked.Refusal};
    return ProfileFileAt(checked.Fd.Get(), name);
}

namespace {

// Six letters or digits, from the system's random source: the name of a
// temporary file no other save makes at the same moment.
std::string RandomPart() {
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[TemporaryRandomLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<std::uint64_t>(clock()) ^ (static_cast<std::uint64_t>(getpid()) << 20);
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 7));
    }
    std::string part;
    for (const unsigned char byte : bytes) part += letters[byte % (sizeof letters - 1)];
    return part;
}

// A save holds a lock on its temporary file until it is renamed, so a file
// that can be locked is one whose save was killed. Another program's files
// never match the name.
void RemoveStaleTemporaries(int folder, std::string_view fileName) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* const dir = fdopendir(listed);
    if (!dir) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!IsOwnTemporary(entry->d_name, fileName)) continue;
        FileDescriptor file(openat(folder, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat info {};
        if (file.Valid() && fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
            flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
            unlinkat(folder, entry->d_name, 0);
        }
    }
    closedir(dir);
}

// The bytes of the regular file name in folder, the one whose state is given.
std::optional<std::string> ReadAt(int folder, const std::string& name, const struct stat& expected) {
    FileDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!file.Valid() || fstat(file.Get(), &info) != 0 || info.st_dev != expected.st_dev ||
        info.st_ino != expected.st_ino) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

// Replaces name in the checked folder. A link there is followed only where the
// user made it and the file it leads to is the user's own, in a folder that
// passes the same check; that file is replaced where it is, keeping its
// owner, group and mode, and the link stays.
bool ReplaceInFolder(int checked, const std::string& checkedPath, std::string name, bool readOld,
                     const std::function<std::string(std::string_view)>& newBytes) {
    int folder = checked;
    std::string folderPath = checkedPath;
    Descriptor elsewhere;
    bool throughLink = false;
    struct stat info {};
    bool exists = false;
    for (int hop = 0;; ++hop) {
        if (hop > 40) return false;
        if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return false;
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            break;
        }
        // No other user may write in the folder, so the link read is the one
        // looked at.
        if (info.st_uid != geteuid()) return false;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
        target.resize(static_cast<std::size_t>(length));
        throughLink = true;
        const auto slash = target.rfind('/');
        if (slash == std::string::npos) {
            name = target;
            continue;
        }
        name = target.substr(slash + 1);
        const std::string nextPath =
            (target.front() == '/' ? std::string() : folderPath) + target.substr(0, slash + 1);
        if (name.empty() || name == "." || name == "..") return false;
        CheckedFolder next = OpenCheckedFolder(nextPath, FolderMaking::Never);
        if (!next.Fd.Valid()) return false;
        elsewhere = std::move(next.Fd);
        folder = elsewhere.Get();
        folderPath = nextPath.ends_with('/') ? nextPath : nextPath + '/';
    }

    // A new file gets what the user's umask gives any file they make.
    mode_t mode = 0666 & ~CurrentUmask();
    std::string old;
    if (exists) {
        constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
        if (!S_ISREG(info.st_mode) || (info.st_mode & anyWrite) == 0) return false;
        if (throughLink && info.st_uid != geteuid()) return false;
        if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return false;
        mode = info.st_mode & 07777;
        if (readOld) {
            auto bytes = ReadAt(folder, name, info);
            if (!bytes) return false;
            old = std::move(*bytes);
        }
    }
    const std::string bytes = newBytes(old);
    RemoveStaleTemporaries(folder, name);

    const std::string pattern = TemporaryPattern(name);
    const std::string prefix =
        pattern.substr(0, pattern.size() - TemporaryRandomLength - TemporarySuffix.size());
    std::string temporary;
    FileDescriptor file(-1);
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temporary = prefix + RandomPart() + std::string(TemporarySuffix);
        file = FileDescriptor(
            openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.Valid() && errno != EEXIST) return false;
    }
    if (!file.Valid()) return false;
    // The file keeps its group (and, for root, its owner) before its mode:
    // a change of owner clears the set-id bits.
    bool kept = true;
    if (exists) {
        struct stat made {};
        kept = fstat(file.Get(), &made) == 0;
        if (kept && (made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
            fchown(file.Get(), info.st_uid, info.st_gid) != 0) {
            // Only root gives a file away: the file in the user's folder keeps
            // its group where it can; the one a link leads to keeps both, or
            // is not written.
            [[maybe_unused]] const int group = fchown(file.Get(), static_cast<uid_t>(-1), info.st_gid);
            kept = !throughLink;
        }
    }
    // Held until the rename, so that another save's clean-up leaves this file.
    const bool written = kept && flock(file.Get(), LOCK_EX) == 0 && fchmod(file.Get(), mode) == 0 &&
                         WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
    if (!written || renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    file.Close();
    // The rename itself outlasts a crash once the folder is written out.
    FileDescriptor listed(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.Valid()) fsync(listed.Get());
    return true;
}

}  // namespace

std::optional<WriteError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == "..") return RefusedWrite(path);
    const CheckedFolder checked = OpenCheckedFolder(folder, FolderMaking::Never, true);
    if (!checked.Fd.Valid()) return RefusedWrite(path);
    if (!ReplaceInFolder(checked.Fd.Get(), folder, name, false,
                         [&](std::string_view) { return std::string(bytes); }))
        return RefusedWrite(path);
    return std::nullopt;
}

FolderSave ReplaceFileInFolder(const std::string& folder, std::string_view name, bool makeFolder,
                               const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    const CheckedFolder checked =
        OpenCheckedFolder(folder, makeFolder ? FolderMaking::Make : FolderMaking::Never, !makeFolder);
    if (checked.Missing) return {FolderSave::FolderGone};
    if (!checked.Fd.Valid()) return {FolderSave::Refused};
    if (!ReplaceInFolder(checked.Fd.Get(), folder, std::string(name), true, newBytes))
        return {FolderSave::Refused};
    return {};
}

}  // namespace korvalen::platform
