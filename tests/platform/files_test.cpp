#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/program_path.h"
#include "tests/ordinary_user.h"

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;
using korvalen::test::OrdinaryUser;

class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvalen-files-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }
    std::string Path(const std::string& name) const { return dir_ + name; }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    std::string dir_;
};

TEST_F(Folder, ReplaceCreatesAndReplacesWholeFiles) {
    const std::string path = Path("Settings.ini");
    EXPECT_FALSE(WriteFileAtomically(path, "first"));
    EXPECT_EQ(ReadWholeFile(path), "first");
    EXPECT_FALSE(WriteFileAtomically(path, std::string("\x00second\r\n", 9)));
    EXPECT_EQ(ReadWholeFile(path), std::string("\x00second\r\n", 9));
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, ReplaceKeepsThePermissions) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "a"));
    chmod(path.c_str(), 0600);
    ASSERT_FALSE(WriteFileAtomically(path, "b"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(Folder, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "old"));
    chmod(path.c_str(), 0444);
    const auto error = WriteFileAtomically(path, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "Unable to write to " + path);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, FolderThatRefusesIsReported) {
    std::ofstream(Path("plain")) << "x";
    for (const std::string& path : {Path("missing/Settings.ini"), Path("plain/Settings.ini")}) {
        const auto error = WriteFileAtomically(path, "new");
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->Message, "Unable to write to " + path);
    }
    const auto onDirectory = WriteFileAtomically(dir_, "x");
    EXPECT_TRUE(onDirectory);
}

TEST_F(Folder, ProfileFileReading) {
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")).Outcome, ProfileFile::Missing);
    fs::create_directory(Path("dir.ini"));
    EXPECT_EQ(ReadProfileFile(Path("dir.ini")).Outcome, ProfileFile::Missing);
    std::ofstream(Path("Settings.ini"), std::ios::binary) << "[A]\r\nb=c";
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    EXPECT_EQ(file.Outcome, ProfileFile::Read);
    EXPECT_EQ(file.Bytes, "[A]\r\nb=c");
    EXPECT_TRUE(FileExists(Path("Settings.ini")));
    EXPECT_FALSE(FileExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(dir_));
    EXPECT_FALSE(DirectoryExists(Path("Settings.ini")));
}

// A FIFO would block the open until a writer comes, and a device may never
// end: neither is read, and neither is replaced by a save.
TEST_F(Folder, OnlyRegularFilesAreReadOrReplaced) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_symlink(Path("fifo"), Path("fifo-link"));
    for (const std::string name : {"fifo", "zero", "fifo-link"}) {
        const std::string path = Path(name);
        EXPECT_EQ(ReadProfileFile(path).Outcome, ProfileFile::Missing) << name;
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
        std::ofstream(Path("Settings.ini"), std::ios::binary) << "[A]\r\nb=c\r\n";
        fs::resize_file(Path("Settings.ini"), row.size);
        const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
        EXPECT_EQ(file.Outcome, row.outcome) << row.name;
        EXPECT_EQ(file.Bytes.size(), row.outcome == ProfileFile::Read ? row.size : 0u) << row.name;
    }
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

// Only names the program makes itself are removed, and only when no save is
// still writing them.
TEST_F(Folder, StaleTemporaryFilesAreRemovedOnTheNextSave) {
    const std::string stale[] = {".Settings.ini.korvalen-a1B2c3.tmp", ".Settings.ini.korvalen-XXXXXX.tmp"};
    const std::string kept[] = {
        "Settings.ini.backup",   "Settings.ini.a1B2c3",      ".Settings.ini.korvalen-a1B2c.tmp",
        ".Other.ini.korvalen-a1B2c3.tmp", ".Settings.ini.korvalen-a1B2c3.tmp.keep", ".Settings.ini.korvalen-a1-2c3.tmp",
        ".settings.ini.korvalen-a1B2c3.tmp", ".Settings.ini.korvalen-busy00.tmp"};
    for (const std::string& name : stale) std::ofstream(Path(name)) << "stale";
    for (const std::string& name : kept) std::ofstream(Path(name)) << "kept";
    fs::create_directory(Path(".Settings.ini.korvalen-dir000.tmp"));
    const int busy = open(Path(".Settings.ini.korvalen-busy00.tmp").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(flock(busy, LOCK_EX), 0) << "as a save still writing holds it";

    ASSERT_FALSE(WriteFileAtomically(Path("Settings.ini"), "new"));
    close(busy);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(Path(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
    EXPECT_TRUE(fs::exists(Path(".Settings.ini.korvalen-dir000.tmp")));
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), "new");
}

TEST_F(Folder, ReadsNoMoreThanTheFileHolds) {
    std::ofstream(Path("Settings.ini"), std::ios::binary) << std::string(100000, 'x');
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini"))->size(), 100000u);
    std::ofstream(Path("empty.ini"), std::ios::binary) << "";
    const ProfileFile empty = ReadProfileFile(Path("empty.ini"));
    EXPECT_EQ(empty.Outcome, ProfileFile::Read);
    EXPECT_EQ(empty.Bytes, "");
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgram) {
    const auto dir = ProgramDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->back(), '/');
    EXPECT_TRUE(fs::exists(*dir + "platform_tests"));
}

}  // namespace
}  // namespace korvalen::platform
