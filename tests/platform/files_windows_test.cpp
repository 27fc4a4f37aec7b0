/*
 * Tests, run in a fresh temporary folder whose name has Cyrillic letters and a blank, that the
 * Windows file functions save and read bytes unchanged, replace a file whole or leave it as it
 * was, and report failures with the Windows form of the path. Tests hand the code under test paths
 * built by Path, with forward slashes, and check the results through folder_ with the standard
 * library or Win32 calls. WriteFileAtomically returns an error only when a save fails, so
 * ASSERT_FALSE on it means success. ReadProfileFile sorts a read into Missing, Read, Unreadable or
 * TooLarge. Entries counts what is left in the folder, to catch stray temporary files.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/program_path.h"

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;

// A folder whose name has Cyrillic letters and a blank, which the ANSI
// functions of a Western Windows cannot name.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number keeps apart the folders of runs that overlap, and of a run whose
        // TearDown never ran; create_directory returns false on a taken name, which fails the
        // test.
        folder_ = fs::temp_directory_path() / (L"korvalen файлы " + std::to_wstring(random()));
        ASSERT_TRUE(fs::create_directory(folder_));
        // With forward slashes, as a caller may pass them.
        dir_ = Utf8(folder_.generic_u8string()) + "/";
    }
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            // A read-only attribute set by a test would stop remove_all from deleting the file, so
            // every entry is reset first.
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        // Errors are swallowed so a file still held open cannot fail a test at teardown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // A name containing backslashes yields mixed separators here, which some tests use on purpose.
    std::string Path(const std::string& name) const { return dir_ + name; }
    // The path as Windows shows it.
    std::string WindowsPath(const std::string& name) const { return Utf8(folder_ / name); }
    // Counts only entries directly inside the folder; after a save, 1 means no temporary file
    // remains beside the target.
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    // Copies the UTF-8 code units one by one, since u8string and string are distinct types in
    // C++20.
    static std::string Utf8(const std::u8string& text) { return {text.begin(), text.end()}; }
    static std::string Utf8(const fs::path& path) { return Utf8(path.u8string()); }

    fs::path folder_;
    std::string dir_;
};

// The explicit length of 15 keeps the embedded NUL, which would otherwise end the literal: 11
// bytes up to the ^Z, then e, NUL, f and CR.
TEST_F(Folder, BytesAreWrittenAndReadAsTheyAre) {
    // CR LF, LF alone, ^Z and NUL: what the C runtime's text mode changes.
    const std::string bytes(
        "[A]\r\nb=c\nd\x1a"
        "e\x00"
        "f\r",
        15);
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, bytes));
    EXPECT_EQ(fs::file_size(folder_ / "Settings.ini"), bytes.size());
    EXPECT_EQ(ReadWholeFile(path), bytes);
    // ReadProfileFile must hand back the same bytes as ReadWholeFile, with no conversion of line
    // ends.
    EXPECT_EQ(ReadProfileFile(path).Bytes, bytes);
}

TEST_F(Folder, EverySaveReplacesTheFile) {
    const std::string path = Path("Settings.ini");
    // The lengths go up and then down, so the final one-byte save also checks that no tail of the
    // longer earlier file survives.
    for (const std::string bytes : {"first", "second, longer", "3"}) {
        ASSERT_FALSE(WriteFileAtomically(path, bytes)) << bytes;
        EXPECT_EQ(ReadWholeFile(path), bytes);
    }
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "old"));
    ASSERT_TRUE(SetFileAttributesW((folder_ / "Settings.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto error = WriteFileAtomically(path, "new");
    ASSERT_TRUE(error);
    // Path passed forward slashes, but the message must name the path with backslashes, as
    // WindowsPath builds it.
    EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath("Settings.ini"));
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, FileThatCannotBeReplacedStaysWhole) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(WriteFileAtomically(path, "old"));
    {
        // Held open without sharing, as another program may hold it.
        const HANDLE held = CreateFileW((folder_ / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // The error is taken while the handle is held, and the handle is closed before any ASSERT
        // can return early and leak it.
        const auto error = WriteFileAtomically(path, "new");
        CloseHandle(held);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath("Settings.ini"));
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, FolderThatRefusesIsReported) {
    std::ofstream(folder_ / "plain") << "x";
    // One parent folder does not exist and the other is a plain file; both must be reported with
    // the path in Windows form.
    for (const std::string name : {"missing\\Settings.ini", "plain\\Settings.ini"}) {
        const auto error = WriteFileAtomically(Path(name), "new");
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath(name));
    }
    fs::create_directory(folder_ / "dir.ini");
    // A directory at the target must make the save fail and must stay a directory.
    EXPECT_TRUE(WriteFileAtomically(Path("dir.ini"), "x"));
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.ini"));
}

TEST_F(Folder, ProfileFileReading) {
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")).Outcome, ProfileFile::Missing);
    // Missing covers a missing parent folder as well as a missing file.
    EXPECT_EQ(ReadProfileFile(Path("missing\\Settings.ini")).Outcome, ProfileFile::Missing);
    fs::create_directory(folder_ / "dir.ini");
    EXPECT_EQ(ReadProfileFile(Path("dir.ini")).Outcome, ProfileFile::Missing);
    EXPECT_FALSE(FileExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(Path("dir.ini")));
    // DirectoryExists must accept dir_ with its trailing slash.
    EXPECT_TRUE(DirectoryExists(dir_));
    // Open elsewhere for writing, as an editor may keep it.
    std::ofstream open(folder_ / "Settings.ini", std::ios::binary);
    // Flushed but not closed, so the read must succeed while another handle keeps the file open
    // for writing.
    open << "[A]\r\nb=c" << std::flush;
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    EXPECT_EQ(file.Outcome, ProfileFile::Read);
    EXPECT_EQ(file.Bytes, "[A]\r\nb=c");
    EXPECT_TRUE(FileExists(Path("Settings.ini")));
    EXPECT_FALSE(DirectoryExists(Path("Settings.ini")));
}

// Held open without sharing, as an editor, a sync client or a virus scanner
// may hold it: the file is there but cannot be read, which is not a missing
// file, and the system's reason comes with it.
TEST_F(Folder, ProfileFileHeldByAnotherProgramIsUnreadable) {
    std::ofstream(folder_ / "Settings.ini", std::ios::binary) << "[String]\r\nString=x\r\n";
    // Sharing mode 0 makes every other open fail, so both readers below meet a file that exists
    // but cannot be opened.
    const HANDLE held = CreateFileW((folder_ / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A file that cannot be opened gives nullopt, not an empty string.
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), std::nullopt);
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    // The handle is closed only after ReadProfileFile returns, so any retrying it does runs out
    // while the file is still held.
    CloseHandle(held);
    EXPECT_EQ(file.Outcome, ProfileFile::Unreadable);
    EXPECT_EQ(file.Bytes, "");
    EXPECT_FALSE(file.Reason.empty());
    // Reason must carry the system's message text, not a fallback that gives only an error code.
    EXPECT_EQ(file.Reason.find("код ошибки"), std::string::npos)
        << "the system's words, not a number: " << file.Reason;
}

// A hold of a moment, the usual kind, is waited out.
TEST_F(Folder, ProfileFileHeldForAMomentIsRead) {
    std::ofstream(folder_ / "Settings.ini", std::ios::binary) << "[String]\r\nString=x\r\n";
    const HANDLE held = CreateFileW((folder_ / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The hold ends after 300 ms on another thread while ReadProfileFile is already running, so a
    // Read outcome shows the reader keeps trying for at least that long.
    std::thread release([held] {
        Sleep(300);
        CloseHandle(held);
    });
    const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
    release.join();
    EXPECT_EQ(file.Outcome, ProfileFile::Read);
    EXPECT_EQ(file.Bytes, "[String]\r\nString=x\r\n");
}

TEST_F(Folder, ProfileFileOverTheLimitIsNotRead) {
    // Both one byte past ProfileFileLimit and 2^30 bytes must be refused, leaving Bytes empty.
    for (const std::uint64_t size : {ProfileFileLimit + 1, std::uint64_t{1} << 30}) {
        std::ofstream(folder_ / "Settings.ini", std::ios::binary) << "[String]\r\nString=x\r\n";
        fs::resize_file(folder_ / "Settings.ini", size);
        const ProfileFile file = ReadProfileFile(Path("Settings.ini"));
        EXPECT_EQ(file.Outcome, ProfileFile::TooLarge) << size;
        EXPECT_EQ(file.Bytes, "") << size;
    }
    // A file of exactly ProfileFileLimit bytes is still read in full, so the limit itself is
    // allowed.
    fs::resize_file(folder_ / "Settings.ini", ProfileFileLimit);
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")).Bytes.size(), ProfileFileLimit);
}

TEST_F(Folder, TemporaryFilesOfKilledSavesGoAtTheNextSave) {
    // Only names of the form dot, target name, .korvalen-, six characters (letters too, as ZZZZZZ
    // shows), .tmp are leftovers to delete; a backup, an extra suffix or another file's prefix
    // must survive.
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {".Settings.ini.korvalen-a1b2c3.tmp", true},
        {".Settings.ini.korvalen-ZZZZZZ.tmp", true},
        {"Settings.ini.backup", false},
        {".Settings.ini.korvalen-a1b2c3.tmp.keep", false},
        {".Other.ini.korvalen-a1b2c3.tmp", false},
    };
    for (const auto& row : rows) std::ofstream(folder_ / row.name) << "left";
    // One that a save in progress holds open cannot be deleted and stays.
    const fs::path busy = folder_ / ".Settings.ini.korvalen-busy00.tmp";
    std::ofstream(busy) << "busy";
    // No sharing, so the cleanup cannot delete this one, yet the save itself must still succeed.
    const HANDLE held = CreateFileW(busy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ASSERT_FALSE(WriteFileAtomically(Path("Settings.ini"), "[A]\r\nb=1\r\n"));
    CloseHandle(held);
    for (const auto& row : rows) EXPECT_EQ(!fs::exists(folder_ / row.name), row.removed) << row.name;
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), "[A]\r\nb=1\r\n");
}

// ProgramDir must end in a backslash and hold no forward slash, so a file name can be appended
// directly, as done here with the test executable's name.
TEST(ProgramDir, IsTheFolderOfTheRunningProgramInWindowsForm) {
    const auto dir = ProgramDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->back(), '\\');
    EXPECT_EQ(dir->find('/'), std::string::npos);
    EXPECT_TRUE(FileExists(*dir + "platform_tests.exe"));
}

}  // namespace
}  // namespace korvalen::platform
