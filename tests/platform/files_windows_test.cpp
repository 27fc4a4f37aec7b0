#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>
#undef ReplaceFile  // windows.h's macro for ReplaceFileA/W, not platform::ReplaceFile

#include <filesystem>
#include <fstream>
#include <random>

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
        folder_ = fs::temp_directory_path() / (L"korvalen файлы " + std::to_wstring(random()));
        ASSERT_TRUE(fs::create_directory(folder_));
        // With forward slashes, as a caller may pass them.
        dir_ = Utf8(folder_.generic_u8string()) + "/";
    }
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Path(const std::string& name) const { return dir_ + name; }
    // The path as Windows shows it.
    std::string WindowsPath(const std::string& name) const { return Utf8(folder_ / name); }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    static std::string Utf8(const std::u8string& text) { return {text.begin(), text.end()}; }
    static std::string Utf8(const fs::path& path) { return Utf8(path.u8string()); }

    fs::path folder_;
    std::string dir_;
};

TEST_F(Folder, BytesAreWrittenAndReadAsTheyAre) {
    // CR LF, LF alone, ^Z and NUL: what the C runtime's text mode changes.
    const std::string bytes("[A]\r\nb=c\nd\x1a" "e\x00" "f\r", 15);
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(ReplaceFile(path, bytes));
    EXPECT_EQ(fs::file_size(folder_ / "Settings.ini"), bytes.size());
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_EQ(ReadProfileFile(path), bytes);
}

TEST_F(Folder, EverySaveReplacesTheFile) {
    const std::string path = Path("Settings.ini");
    for (const std::string bytes : {"first", "second, longer", "3"}) {
        ASSERT_FALSE(ReplaceFile(path, bytes)) << bytes;
        EXPECT_EQ(ReadWholeFile(path), bytes);
    }
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(ReplaceFile(path, "old"));
    ASSERT_TRUE(SetFileAttributesW((folder_ / "Settings.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto error = ReplaceFile(path, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath("Settings.ini"));
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, FileThatCannotBeReplacedStaysWhole) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(ReplaceFile(path, "old"));
    {
        // Held open without sharing, as another program may hold it.
        const HANDLE held = CreateFileW((folder_ / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const auto error = ReplaceFile(path, "new");
        CloseHandle(held);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath("Settings.ini"));
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, FolderThatRefusesIsReported) {
    std::ofstream(folder_ / "plain") << "x";
    for (const std::string name : {"missing\\Settings.ini", "plain\\Settings.ini"}) {
        const auto error = ReplaceFile(Path(name), "new");
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->Message, "Unable to write to " + WindowsPath(name));
    }
    fs::create_directory(folder_ / "dir.ini");
    EXPECT_TRUE(ReplaceFile(Path("dir.ini"), "x"));
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.ini"));
}

TEST_F(Folder, ProfileFileReading) {
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")), std::nullopt);
    fs::create_directory(folder_ / "dir.ini");
    EXPECT_EQ(ReadProfileFile(Path("dir.ini")), std::nullopt);
    EXPECT_FALSE(FileExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(dir_));
    // Open elsewhere for writing, as an editor may keep it.
    std::ofstream open(folder_ / "Settings.ini", std::ios::binary);
    open << "[A]\r\nb=c" << std::flush;
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")), "[A]\r\nb=c");
    EXPECT_TRUE(FileExists(Path("Settings.ini")));
    EXPECT_FALSE(DirectoryExists(Path("Settings.ini")));
}

TEST_F(Folder, ProfileFileThatCannotBeOpenedReadsAsEmpty) {
    std::ofstream(folder_ / "Settings.ini", std::ios::binary) << "[String]\r\nString=x\r\n";
    // Held open without sharing, as another program may hold it.
    const HANDLE held = CreateFileW((folder_ / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")), std::nullopt);
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")), "");
    CloseHandle(held);
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgramInWindowsForm) {
    const auto dir = ProgramDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->back(), '\\');
    EXPECT_EQ(dir->find('/'), std::string::npos);
    EXPECT_TRUE(FileExists(*dir + "platform_tests.exe"));
}

}  // namespace
}  // namespace korvalen::platform
