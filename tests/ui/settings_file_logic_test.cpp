#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "recording_view.h"
#include "tests/ordinary_user.h"
#include "tests/temporary_folder.h"

// The window's logic over the settings file on disk, where the platform's
// settings location puts it: what the file system itself refuses.
namespace korvalen::ui::test {
namespace {

using Actions = std::vector<std::string>;
using korvalen::test::OrdinaryUser;

class MainWindowSettingsFile : public ::testing::Test {
protected:
    void WriteSettings(const std::string& bytes) const {
        std::ofstream(dir_ + "Settings.ini", std::ios::binary) << bytes;
    }
    std::string ReadSettings() const {
        std::ifstream in(dir_ + "Settings.ini", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    MainWindowLogic& Create() {
        WriteSettings("");
        view_ = RecordingView();
        logic_.emplace(view_, pictures_, std::make_unique<PlatformSettingsStore>(), dir_, 12345);
        view_.Logic = &*logic_;
        logic_->InitialiseMainWindow();
        view_.Actions.clear();
        return *logic_;
    }

    korvalen::test::TemporaryFolder folder_{"korvalen-logic-"};
    std::string dir_ = folder_.Dir('/');
    RecordingView view_;
    RecordingPictures pictures_{view_.Actions};
    std::optional<MainWindowLogic> logic_;
};

// A Settings.ini that is there but cannot be read at the start, and can be by
// the end, as when another program held it: the window says so, works with
// the defaults, and leaves the file as it was at closing. In a folder its user
// may not write, that file only gave the first values: the session's settings
// go to the user's own file, as they would have anyway.
TEST_F(MainWindowSettingsFile, SettingsUnreadableAtTheStartAreNotSavedOver) {
    namespace fs = std::filesystem;
    static const std::string kept =
        "[Position]\r\nLeft=16\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=mine\r\n";
    const std::string path = dir_ + "Settings.ini";
    const struct {
        const char* name;
        void (*hide)(const std::string& path);  // makes the file unreadable
        void (*show)(const std::string& path);  // makes it readable again
        std::string reason;
    } rows[] = {
        {"no permission", [](const std::string& file) { fs::permissions(file, fs::perms::none); },
         [](const std::string& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
         },
         std::strerror(EACCES)},
        {"over the size limit",
         [](const std::string& file) { fs::resize_file(file, platform::ProfileFileLimit + 1); },
         [](const std::string& file) { fs::resize_file(file, kept.size()); }, TooLargeReason()},
    };
    const korvalen::test::TemporaryFolder configFolder("korvalen-config-");
    const std::string config = configFolder.Path().string();
    const std::string userFile = config + "/korvalen/Settings.ini";
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    // The user's own, as their settings folder is.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(config.c_str(), OrdinaryUser::Uid, static_cast<gid_t>(-1)), 0);
    }
    for (const bool shared : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (shared ? ", a folder its user may not write" : ""));
            fs::permissions(dir_, fs::perms::all);
            fs::remove_all(config + "/korvalen");
            WriteSettings(kept);
            row.hide(path);
            // Read as the user, who may write the folder, theirs alone, or not.
            fs::permissions(dir_, shared ? fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec
                                         : fs::perms::owner_all);
            if (geteuid() == 0) {
                ASSERT_EQ(chown(dir_.c_str(), shared ? 0 : OrdinaryUser::Uid, static_cast<gid_t>(-1)), 0);
            }
            view_ = RecordingView();
            logic_.emplace(view_, pictures_, std::make_unique<PlatformSettingsStore>(), dir_, 12345);
            view_.Logic = &*logic_;
            {
                const OrdinaryUser user;
                logic_->InitialiseMainWindow();
            }
            const std::string message = UnreadableSettingsText(path, row.reason, shared ? userFile : "");
            EXPECT_EQ(view_.Actions,
                      (Actions{"message '" + message + "' 'Ошибка' 48", "move 0,600", "radio 1",
                               "load pictures", "slider 1", "remap 0", "angle '0'"}));
            EXPECT_EQ(logic_->State().Template, "");
            EXPECT_EQ(logic_->State().CurrentModel, 1);

            row.show(path);
            view_.Actions.clear();
            view_.Place = WindowPlace{100, 200};
            view_.UserMovesSlider(33);
            {
                const OrdinaryUser user;
                logic_->FormDestroy();
            }
            EXPECT_EQ(view_.Actions, (Actions{"redraw", "free pictures"}))
                << "nothing more to say at closing";
            EXPECT_EQ(ReadSettings(), kept);
            if (shared) {
                std::ifstream in(userFile, std::ios::binary);
                std::ostringstream saved;
                saved << in.rdbuf();
                EXPECT_NE(saved.str().find("LastModel=33\r\n"), std::string::npos) << saved.str();
            } else {
                EXPECT_FALSE(fs::exists(userFile));
            }
        }
    }
    fs::permissions(dir_, fs::perms::owner_all);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MainWindowSettingsFile, SavingIntoADeletedFolder) {
    MainWindowLogic& logic = Create();
    std::filesystem::remove_all(dir_);
    logic.FormDestroy();
    EXPECT_EQ(view_.Actions, (Actions{"free pictures", "message 'Каталог удалён!' 'Ошибка' 48"}));
    EXPECT_FALSE(std::filesystem::exists(dir_));
}

}  // namespace
}  // namespace korvalen::ui::test
