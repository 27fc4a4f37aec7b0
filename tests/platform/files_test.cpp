#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/capped_read.h"
#include "platform/in_place.h"
#include "platform/program_path.h"
#include "tests/temporary_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/password_file.h"
#include "tests/ordinary_user.h"
#endif

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
using korvalen::test::OrdinaryUser;
#endif

// The file services' contract, on either system. On Windows the folder's name
// has Cyrillic letters and a blank, which the ANSI functions of a Western
// Windows cannot name.
class Folder : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_ + name; }
    // The path as the system shows it, in the messages.
    std::string ShownPath(const std::string& name) const {
#ifdef _WIN32
        const std::u8string text = FilePath(name).u8string();
        return {text.begin(), text.end()};
#else
        return Path(name);
#endif
    }
    fs::path FilePath(const std::string& name) const {
        return folder_.Path() / fs::path(std::u8string(name.begin(), name.end()));
    }
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()));
    }
    // A file the system refuses to write, for root too.
    void MakeReadOnly(const std::string& name) const {
#ifdef _WIN32
        ASSERT_TRUE(SetFileAttributesW(FilePath(name).c_str(), FILE_ATTRIBUTE_READONLY));
#else
        ASSERT_EQ(chmod(Path(name).c_str(), 0444), 0);
#endif
    }

#ifdef _WIN32
    const korvalen::test::TemporaryFolder folder_{"korvalen файлы "};
#else
    const korvalen::test::TemporaryFolder folder_{"korvalen-files-"};
#endif
    // With forward slashes, as a caller may pass them on Windows too.
    const std::string dir_ = folder_.Dir('/');
};

// Open so that the file cannot be deleted, as a save still writing it holds
// its temporary file.
class HeldAsASave {
public:
    explicit HeldAsASave(const fs::path& path) {
#ifdef _WIN32
        handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
        fd_ = open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(flock(fd_, LOCK_EX), 0);
#endif
    }
    ~HeldAsASave() {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        close(fd_);
#endif
    }
    HeldAsASave(const HeldAsASave&) = delete;
    HeldAsASave& operator=(const HeldAsASave&) = delete;

private:
#ifdef _WIN32
    HANDLE handle_;
#else
    int fd_;
#endif
};

TEST_F(Folder, EverySaveReplacesTheWholeFileAsItsBytesAre) {
    const std::string path = Path("Settings.ini");
    const std::string rows[] = {
        "first",
        std::string("\x00second\r\n", 9),
        "second, longer",
        "3",
        // CR LF, LF alone, ^Z and NUL: what the C runtime's text mode changes.
        std::string("[A]\r\nb=c\nd\x1a"
                    "e\x00"
                    "f\r",
                    15),
    };
    for (const std::string& bytes : rows) {
        ASSERT_FALSE(WriteFileAtomically(path, bytes)) << bytes;
        EXPECT_EQ(fs::file_size(FilePath("Settings.ini")), bytes.size()) << bytes;
        EXPECT_EQ(ReadWholeFile(path), bytes);
        EXPECT_EQ(ReadProfileFile(path).Bytes, bytes);
    }
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "old"));
    MakeReadOnly("Settings.ini");
    const auto error = WriteFileAtomically(path, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "Unable to write to " + ShownPath("Settings.ini"));
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, FolderThatRefusesIsReported) {
    std::ofstream(FilePath("plain")) << "x";
    for (const std::string& name : {std::string("missing") + Separator + "Settings.ini",
                                    std::string("plain") + Separator + "Settings.ini"}) {
        const auto error = WriteFileAtomically(Path(name), "new");
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->Message, "Unable to write to " + ShownPath(name));
    }
    EXPECT_TRUE(WriteFileAtomically(dir_, "x"));
    fs::create_directory(FilePath("dir.ini"));
    EXPECT_TRUE(WriteFileAtomically(Path("dir.ini"), "x"));
    EXPECT_TRUE(fs::is_directory(FilePath("dir.ini")));
}

TEST_F(Folder, ProfileFileReading) {
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")).Outcome, ProfileFile::Missing);
    EXPECT_EQ(ReadProfileFile(Path(std::string("missing") + Separator + "Settings.ini")).Outcome,
              ProfileFile::Missing);
    fs::create_directory(FilePath("dir.ini"));
    EXPECT_EQ(ReadProfileFile(Path("dir.ini")).Outcome, ProfileFile::Missing);
    EXPECT_FALSE(FileExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(dir_));
    // Open elsewhere for writing, as an editor may keep it.
    std::ofstream open(FilePath("Settings.ini"), std::ios::binary);
    open << "[A]\r\nb=c" << std::flush;
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    EXPECT_EQ(file.Outcome, ProfileFile::Read);
    EXPECT_EQ(file.Bytes, "[A]\r\nb=c");
    EXPECT_TRUE(FileExists(Path("Settings.ini")));
    EXPECT_FALSE(DirectoryExists(Path("Settings.ini")));
}

// A file over the limit is not read at all; one of just the limit is.
TEST_F(Folder, ProfileFileOverTheLimitIsNotRead) {
    const struct {
        const char* name;
        std::uint64_t size;
        ProfileFile::Status outcome;
    } rows[] = {
        {"at the limit", ProfileFileLimit, ProfileFile::Read},
        {"one byte over", ProfileFileLimit + 1, ProfileFile::TooLarge},
        {"a gigabyte", std::uint64_t{1} << 30, ProfileFile::TooLarge},
    };
    for (const auto& row : rows) {
        // Sparse: the size costs no disk.
        std::ofstream(FilePath("Settings.ini"), std::ios::binary) << "[A]\r\nb=c\r\n";
        fs::resize_file(FilePath("Settings.ini"), row.size);
        const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
        EXPECT_EQ(file.Outcome, row.outcome) << row.name;
        EXPECT_EQ(file.Bytes.size(), row.outcome == ProfileFile::Read ? row.size : 0u) << row.name;
    }
}

// Only names the program makes itself are removed, and only when no save is
// still writing them.
TEST_F(Folder, StaleTemporaryFilesAreRemovedOnTheNextSave) {
    // Names that differ only in case are one file on Windows.
    const std::string stale[] = {".Settings.ini.korvalen-a1B2c3.tmp", ".Settings.ini.korvalen-a1b2c3.tmp",
                                 ".Settings.ini.korvalen-XXXXXX.tmp", ".Settings.ini.korvalen-ZZZZZZ.tmp"};
    const std::string kept[] = {"Settings.ini.backup", "Settings.ini.a1B2c3",
                                ".Settings.ini.korvalen-a1B2c.tmp", ".Other.ini.korvalen-a1B2c3.tmp",
                                ".Other.ini.korvalen-a1b2c3.tmp", ".Settings.ini.korvalen-a1B2c3.tmp.keep",
                                ".Settings.ini.korvalen-a1b2c3.tmp.keep", ".Settings.ini.korvalen-a1-2c3.tmp",
#ifndef _WIN32
                                // On Windows this is the stale file of the same name.
                                ".settings.ini.korvalen-a1B2c3.tmp",
#endif
                                ".Settings.ini.korvalen-busy00.tmp"};
    for (const std::string& name : stale) std::ofstream(FilePath(name)) << "stale";
    for (const std::string& name : kept) std::ofstream(FilePath(name)) << "kept";
    fs::create_directory(FilePath(".Settings.ini.korvalen-dir000.tmp"));
    {
        const HeldAsASave busy(FilePath(".Settings.ini.korvalen-busy00.tmp"));
        ASSERT_FALSE(WriteFileAtomically(Path("Settings.ini"), "new"));
    }
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(FilePath(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(FilePath(name))) << name;
    EXPECT_TRUE(fs::exists(FilePath(".Settings.ini.korvalen-dir000.tmp")));
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), "new");
}

TEST_F(Folder, ReadsNoMoreThanTheFileHolds) {
    std::ofstream(FilePath("Settings.ini"), std::ios::binary) << std::string(100000, 'x');
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini"))->size(), 100000u);
    std::ofstream(FilePath("empty.ini"), std::ios::binary) << "";
    const ProfileFile empty = ReadProfileFile(Path("empty.ini"));
    EXPECT_EQ(empty.Outcome, ProfileFile::Read);
    EXPECT_EQ(empty.Bytes, "");
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgram) {
    const auto dir = ProgramDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->back(), Separator);
#ifdef _WIN32
    EXPECT_EQ(dir->find('/'), std::string::npos) << "in Windows form";
    EXPECT_TRUE(FileExists(*dir + "platform_tests.exe"));
#else
    EXPECT_TRUE(fs::exists(*dir + "platform_tests"));
#endif
}

#ifdef _WIN32
TEST_F(Folder, FileThatCannotBeReplacedStaysWhole) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "old"));
    {
        // Held open without sharing, as another program may hold it.
        const HANDLE held = CreateFileW(FilePath("Settings.ini").c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const auto error = WriteFileAtomically(path, "new");
        CloseHandle(held);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Message, "Unable to write to " + ShownPath("Settings.ini"));
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

// Another program has the file open as the save replaces it: one that shares
// nothing, for a moment; one that lets others write, throughout (as the
// console line does while it reads).
TEST_F(Folder, FileHeldByAnotherProgramIsStillSaved) {
    const struct {
        const char* name;
        DWORD share;
        DWORD heldFor;  // milliseconds; INFINITE until the save has ended
    } rows[] = {
        {"sharing nothing, for a moment", 0, 300},
        {"sharing reading only, for a moment", FILE_SHARE_READ, 300},
        {"sharing everything, throughout", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, INFINITE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Path("Settings.ini");
        ASSERT_FALSE(WriteFileAtomically(path, "old, and longer"));
        const HANDLE held = CreateFileW(FilePath("Settings.ini").c_str(), GENERIC_READ, row.share, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::thread release([&] {
            if (row.heldFor == INFINITE) return;
            Sleep(row.heldFor);
            CloseHandle(held);
        });
        const auto old = ReadWholeFile(path);
        const auto error = WriteFileAtomically(path, "new");
        release.join();
        if (row.heldFor == INFINITE) CloseHandle(held);
        EXPECT_EQ(old, "old, and longer");
        EXPECT_FALSE(error) << error->Message;
        // Replaced, or, where the holder kept that from it, written where
        // it is without a cut: the new text and line ends up to the old size.
        const auto now = ReadWholeFile(path);
        EXPECT_TRUE(now == "new" || (row.heldFor == INFINITE && now == InPlaceBytes("new", 15))) << *now;
        EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
    }
}

// Held open without sharing, as an editor, a sync client or a virus scanner
// may hold it: the file is there but cannot be read, which is not a missing
// file, and the system's reason comes with it.
TEST_F(Folder, ProfileFileHeldByAnotherProgramIsUnreadable) {
    std::ofstream(FilePath("Settings.ini"), std::ios::binary) << "[String]\r\nString=x\r\n";
    const HANDLE held = CreateFileW(FilePath("Settings.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), std::nullopt);
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    CloseHandle(held);
    EXPECT_EQ(file.Outcome, ProfileFile::Unreadable);
    EXPECT_EQ(file.Bytes, "");
    EXPECT_FALSE(file.Reason.empty());
    EXPECT_EQ(file.Reason.find("код ошибки"), std::string::npos)
        << "the system's words, not a number: " << file.Reason;
}

// A hold of a moment, the usual kind, is waited out.
TEST_F(Folder, ProfileFileHeldForAMomentIsRead) {
    std::ofstream(FilePath("Settings.ini"), std::ios::binary) << "[String]\r\nString=x\r\n";
    const HANDLE held = CreateFileW(FilePath("Settings.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        Sleep(300);
        CloseHandle(held);
    });
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    release.join();
    EXPECT_EQ(file.Outcome, ProfileFile::Read);
    EXPECT_EQ(file.Bytes, "[String]\r\nString=x\r\n");
}
#else
TEST_F(Folder, ReplaceKeepsThePermissions) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "a"));
    chmod(path.c_str(), 0600);
    ASSERT_FALSE(WriteFileAtomically(path, "b"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A new file is made as the user makes any file, by their umask.
TEST_F(Folder, NewFileFollowsTheUmask) {
    const struct { mode_t umask, expected; } rows[] = {{077, 0600}, {022, 0644}, {002, 0664}, {027, 0640}};
    const mode_t before = umask(022);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.umask);
        fs::remove(Path("Settings.ini"));
        umask(row.umask);
        ASSERT_FALSE(WriteFileAtomically(Path("Settings.ini"), "a"));
        struct stat info {};
        ASSERT_EQ(stat(Path("Settings.ini").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, row.expected);
    }
    umask(before);
}

bool GroupOfTheUserAlone() {
    const auto passwords = ReadWholeFile("/etc/passwd");
    const auto groups = ReadWholeFile("/etc/group");
    return passwords && groups && GroupIsTheUsersAlone(*passwords, *groups, geteuid(), getegid());
}

// Another user could put a link in place of the settings file in a folder
// that is theirs, or that they may write in.
TEST_F(Folder, FolderNotPrivateSaysWhy) {
    constexpr const char* writableByOthers = "в папку настроек могут записывать другие пользователи";
    const bool root = geteuid() == 0;
    constexpr uid_t nobody = 65534;
    const struct {
        const char* name;
        mode_t mode;
        bool otherOwner, otherGroup;
        const char* expected;
    } rows[] = {
        {"the user's alone", 0700, false, false, ""},
        {"readable by all", 0755, false, false, ""},
        // Whether the user's group is theirs alone is the accounts' files'
        // to say (the password file's own test shows the rule).
        {"writable by the user's group", 0770, false, false, GroupOfTheUserAlone() ? "" : writableByOthers},
        {"writable by all", 0777, false, false, "в папку настроек могут записывать другие пользователи"},
        {"writable by all, sticky", 01777, false, false,
         "в папку настроек могут записывать другие пользователи"},
        {"writable by all but the owner", 0507, false, false,
         "в папку настроек могут записывать другие пользователи"},
        {"writable by another group", 0770, false, true,
         "в папку настроек могут записывать другие пользователи"},
        {"another user's", 0700, true, false, "папка настроек принадлежит другому пользователю"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if ((row.otherOwner || row.otherGroup) && !root) continue;  // giving a folder away needs root
        const std::string folder = Path(row.name) + "/";
        fs::create_directory(folder);
        ASSERT_EQ(chmod(folder.c_str(), row.mode), 0);
        if (row.otherOwner || row.otherGroup) {
            ASSERT_EQ(chown(folder.c_str(), row.otherOwner ? nobody : static_cast<uid_t>(-1),
                            row.otherGroup ? static_cast<gid_t>(nobody) : static_cast<gid_t>(-1)),
                      0);
        }
        EXPECT_EQ(FolderNotPrivate(folder), row.expected);
    }
    EXPECT_EQ(FolderNotPrivate(Path("not there/")), "") << "made private at the first save";
}

// A FIFO would block the open until a writer comes, and a device may never
// end: neither is read, and neither is replaced by a save.
TEST_F(Folder, OnlyRegularFilesAreReadOrReplaced) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_symlink(Path("fifo"), Path("fifo-link"));
    const struct {
        const char* name;
        const char* reason;
    } rows[] = {
        {"fifo", "это не обычный файл, а именованный канал"},
        {"zero", "это не обычный файл, а устройство"},
        {"fifo-link", "это не обычный файл, а именованный канал"},
    };
    for (const auto& [name, reason] : rows) {
        const std::string path = Path(name);
        // There, so not missing: the user is told what it is.
        const ProfileFile file = ReadProfileFile(path);
        EXPECT_EQ(file.Outcome, ProfileFile::Unreadable) << name;
        EXPECT_EQ(file.Reason, reason) << name;
        EXPECT_EQ(ReadFileUpTo(path, 1000).Outcome, CappedRead::NotAFile) << name;
        EXPECT_EQ(ReadWholeFile(path), std::nullopt) << name;
        const auto error = WriteFileAtomically(path, "new");
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->Message, "Unable to write to " + path);
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("fifo"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("zero"))));
    EXPECT_EQ(Entries(), 3u) << "no temporary file is left behind";
}

// A file that is there but cannot be read is told from one that is not
// there, with the system's reason, so that it is not saved over.
TEST_F(Folder, UnreadableProfileFileIsToldFromAMissingOne) {
    chmod(dir_.c_str(), 0755);
    std::ofstream(Path("Settings.ini")) << "[A]\r\nb=c";
    chmod(Path("Settings.ini").c_str(), 0);
    ProfileFile file;
    {
        const OrdinaryUser user;
        file = ReadProfileFile(Path("Settings.ini"));
    }
    EXPECT_EQ(file.Outcome, ProfileFile::Unreadable);
    EXPECT_EQ(file.Reason, std::strerror(EACCES));
    EXPECT_EQ(file.Bytes, "");
}

TEST_F(Folder, LinkIsWrittenThroughToItsTarget) {
    fs::create_directory(Path("mine"));
    std::ofstream(Path("mine/korvalen.ini")) << "old";
    chmod(Path("mine/korvalen.ini").c_str(), 0600);
    const struct {
        std::string_view name;
        std::string link, target;
    } rows[] = {
        {"absolute", Path("mine/korvalen.ini"), Path("mine/korvalen.ini")},
        {"relative", "mine/korvalen.ini", Path("mine/korvalen.ini")},
        {"chain", Path("hop.ini"), Path("mine/korvalen.ini")},
        {"dangling", "mine/new.ini", Path("mine/new.ini")},
    };
    fs::create_symlink(Path("mine/korvalen.ini"), Path("hop.ini"));
    for (const auto& row : rows) {
        const std::string path = Path(std::string(row.name) + ".ini");
        fs::create_symlink(row.link, path);
        ASSERT_FALSE(WriteFileAtomically(path, std::string(row.name))) << row.name;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << row.name;
        EXPECT_EQ(ReadWholeFile(row.target), row.name) << row.name;
        EXPECT_EQ(ReadWholeFile(path), row.name) << row.name;
    }
    struct stat info {};
    ASSERT_EQ(stat(Path("mine/korvalen.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "the target keeps its permissions";
    EXPECT_EQ(Entries(), 6u) << "the links and the folder, nothing else";
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("mine")), fs::directory_iterator()), 2);

    fs::create_symlink("loop-b.ini", Path("loop-a.ini"));
    fs::create_symlink("loop-a.ini", Path("loop-b.ini"));
    EXPECT_TRUE(WriteFileAtomically(Path("loop-a.ini"), "x")) << "a loop of links is refused";
}
#endif

}  // namespace
}  // namespace korvalen::platform
