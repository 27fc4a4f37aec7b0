/*
 * Tests reading and saving the settings file when it lies beside the program in a folder the user
 * may write. The fixture writes the file's bytes into a temporary folder, and its Save passes
 * SaveSettingsFile a callback that appends a section to whatever text it is handed and records
 * that text in given_. Each test calls ReadSettingsFile, may then change or remove the file or
 * folder, saves to the location it got, and checks the outcome, the text the callback received and
 * the bytes left on disk.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/temporary_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include "tests/ordinary_user.h"
#endif

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;

// A portable program folder its user may write: the file beside the program
// is read and saved.
class SettingsFileTest : public ::testing::Test {
protected:
    void Write(const std::string& bytes) const {
        std::ofstream(folder_.Path() / "Settings.ini", std::ios::binary) << bytes;
    }
    // Saves with newBytes appending a section, and keeps what it was given.
    SettingsFileSave Save(const SettingsLocation& location) {
        // given_ is set only inside this callback, so it stays empty whenever a save stops before
        // building new text.
        return SaveSettingsFile(location, [this](std::string_view old) {
            given_.emplace(old);
            return std::string(old) + "[A]\r\nb=1\r\n";
        });
    }

    const korvalen::test::TemporaryFolder folder_{"korvalen-settings-"};
    const std::string dir_ = folder_.Dir();
    const std::string file_ = dir_ + "Settings.ini";
    std::optional<std::string> given_;
};

TEST_F(SettingsFileTest, SaveEditsTheFileAsItIsNow) {
    const struct {
        const char* name;
        std::optional<std::string> atStart, beforeSave;
        ProfileFile::Status outcome;
    } rows[] = {
        {"none", std::nullopt, std::nullopt, ProfileFile::Missing},
        {"one of the user's", "[Mine]\r\nNote=kept\r\n", "[Mine]\r\nNote=kept\r\n", ProfileFile::Read},
        {"changed since the start", "[Mine]\r\n", "[Mine]\r\nNote=later\r\n", ProfileFile::Read},
        {"made since the start", std::nullopt, "[Mine]\r\n", ProfileFile::Missing},
    };
    // The rows share one folder, so each starts with the file removed and given_ cleared.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(folder_.Path() / "Settings.ini");
        given_.reset();
        if (row.atStart) Write(*row.atStart);
        const SettingsFileRead read = ReadSettingsFile(dir_, SettingsUse::ReadAndSave);
        EXPECT_EQ(read.File.Outcome, row.outcome);
        EXPECT_EQ(read.File.Bytes, row.atStart.value_or(""));
        EXPECT_EQ(read.Location.ReadPath, file_);
        EXPECT_EQ(read.Location.WritePath, file_);
        // The file changes after the read, so the save below must work from the bytes on disk now,
        // not from read.File.Bytes.
        if (row.beforeSave) Write(*row.beforeSave);

        const SettingsFileSave saved = Save(read.Location);
        EXPECT_EQ(saved.Outcome, SettingsFileSave::Saved) << saved.Error;
        // In the row "changed since the start", the read saw "[Mine]\r\n" but the callback gets
        // "[Mine]\r\nNote=later\r\n". The file ends as that text plus "[A]\r\nb=1\r\n". In "made
        // since the start", the read reported Missing, yet the callback is handed "[Mine]\r\n".
        EXPECT_EQ(given_, row.beforeSave.value_or(""));
        EXPECT_EQ(ReadWholeFile(file_), row.beforeSave.value_or("") + "[A]\r\nb=1\r\n");
    }
}

// The console line reads the file the window would, and nothing more.
TEST_F(SettingsFileTest, ReadOnlyUseReadsTheWindowsFile) {
    Write("[String]\r\nString=x\r\n");
    const SettingsFileRead window = ReadSettingsFile(dir_, SettingsUse::ReadAndSave);
    const SettingsFileRead console = ReadSettingsFile(dir_, SettingsUse::ReadOnly);
    EXPECT_EQ(console.Location.ReadPath, window.Location.ReadPath);
    EXPECT_EQ(console.File.Outcome, ProfileFile::Read);
    EXPECT_EQ(console.File.Bytes, "[String]\r\nString=x\r\n");
    // A count of 1 means only Settings.ini is there: neither read left any other entry behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1)
        << "nothing made in the folder";
}

TEST_F(SettingsFileTest, TheProgramsFolderGoneIsToldApart) {
    Write("[Mine]\r\n");
    const SettingsFileRead read = ReadSettingsFile(dir_, SettingsUse::ReadAndSave);
    // The folder is removed after the read, so the location still names it; the save must report
    // FolderGone instead of creating it again.
    fs::remove_all(folder_.Path());
    EXPECT_EQ(Save(read.Location).Outcome, SettingsFileSave::FolderGone);
    EXPECT_FALSE(given_) << "no new text is made";
    EXPECT_FALSE(fs::exists(folder_.Path())) << "the folder is not made again";
}

// Its other sections would be lost: the file is refused, not saved over.
TEST_F(SettingsFileTest, AFileThereButUnreadableIsNotSavedOver) {
    Write("[Mine]\r\n");
    const SettingsFileRead read = ReadSettingsFile(dir_, SettingsUse::ReadAndSave);
    SettingsFileSave saved;
#ifdef _WIN32
    // Held open without sharing, as another program may hold it.
    const HANDLE held = CreateFileW((folder_.Path() / "Settings.ini").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    saved = Save(read.Location);
    CloseHandle(held);
#else
    // With the folder open at 0755 and the file at mode 0, the save made while the OrdinaryUser
    // object is alive cannot read the file.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(file_.c_str(), 0), 0);
    {
        const korvalen::test::OrdinaryUser user;
        saved = Save(read.Location);
    }
    // The mode is restored so that ReadWholeFile below can check the bytes are unchanged.
    ASSERT_EQ(chmod(file_.c_str(), 0644), 0);
#endif
    EXPECT_EQ(saved.Outcome, SettingsFileSave::Failed);
    // The failure message must match RefusedWrite's message for this file's path.
    EXPECT_EQ(saved.Error, RefusedWrite(file_).Message);
    EXPECT_FALSE(given_) << "no new text is made";
    EXPECT_EQ(ReadWholeFile(file_), "[Mine]\r\n");
}

}  // namespace
}  // namespace korvalen::platform
