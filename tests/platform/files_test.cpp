#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/program_path.h"

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_FALSE(ReplaceFile(path, "first"));
    EXPECT_EQ(ReadWholeFile(path), "first");
    EXPECT_FALSE(ReplaceFile(path, std::string("\x00second\r\n", 9)));
    EXPECT_EQ(ReadWholeFile(path), std::string("\x00second\r\n", 9));
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(Folder, ReplaceKeepsThePermissions) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(ReplaceFile(path, "a"));
    chmod(path.c_str(), 0600);
    ASSERT_FALSE(ReplaceFile(path, "b"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(Folder, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("Settings.ini");
    ASSERT_FALSE(ReplaceFile(path, "old"));
    chmod(path.c_str(), 0444);
    const auto error = ReplaceFile(path, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "Unable to write to " + path);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, FolderThatRefusesIsReported) {
    std::ofstream(Path("plain")) << "x";
    for (const std::string& path : {Path("missing/Settings.ini"), Path("plain/Settings.ini")}) {
        const auto error = ReplaceFile(path, "new");
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->Message, "Unable to write to " + path);
    }
    const auto onDirectory = ReplaceFile(dir_, "x");
    EXPECT_TRUE(onDirectory);
}

TEST_F(Folder, ProfileFileReading) {
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")), std::nullopt);
    fs::create_directory(Path("dir.ini"));
    EXPECT_EQ(ReadProfileFile(Path("dir.ini")), std::nullopt);
    std::ofstream(Path("Settings.ini"), std::ios::binary) << "[A]\r\nb=c";
    EXPECT_EQ(ReadProfileFile(Path("Settings.ini")), "[A]\r\nb=c");
    EXPECT_TRUE(FileExists(Path("Settings.ini")));
    EXPECT_FALSE(FileExists(Path("dir.ini")));
    EXPECT_TRUE(DirectoryExists(dir_));
    EXPECT_FALSE(DirectoryExists(Path("Settings.ini")));
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgram) {
    const auto dir = ProgramDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->back(), '/');
    EXPECT_TRUE(fs::exists(*dir + "platform_tests"));
}

}  // namespace
}  // namespace korvalen::platform
