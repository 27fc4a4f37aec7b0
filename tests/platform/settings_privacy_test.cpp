// Nobody but its user steers where the settings are written: another user
// with a real account plants folders and links where the settings may live.
// Giving files away needs root (as CI runs); elsewhere these tests skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/settings_file.h"
#include "platform/settings_location.h"
#include "tests/temporary_folder.h"

namespace korvalen::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* OthersMayWrite = "в папку настроек могут записывать другие пользователи";
constexpr const char* AnotherUsers = "папка настроек принадлежит другому пользователю";

// An account of its own for the test run, removed at its end.
class OtherAccount {
public:
    OtherAccount() {
        name_ = "korvalen-t" + std::to_string(getpid());
        // No home, no mail spool; a group of its own, removed with it.
        const std::string add =
            "useradd -M -U -s /usr/sbin/nologin -d /nonexistent " + name_ + " 2>/dev/null";
        if (std::system(add.c_str()) != 0) return;
        if (const passwd* account = getpwnam(name_.c_str())) {
            uid_ = account->pw_uid;
            gid_ = account->pw_gid;
            made_ = true;
        }
    }
    ~OtherAccount() {
        if (made_) [[maybe_unused]]
            const int removed = std::system(("userdel " + name_ + " 2>/dev/null").c_str());
    }
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    bool Made() const { return made_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }
    // Gives path to the account, the link itself where it is one.
    void Give(const fs::path& path) const { ASSERT_EQ(lchown(path.c_str(), uid_, gid_), 0) << path; }

private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool made_ = false;
};

class SettingsPrivacy : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) other_ = new OtherAccount();
    }
    static void TearDownTestSuite() {
        delete other_;
        other_ = nullptr;
    }
    void SetUp() override {
        if (!other_ || !other_->Made()) GTEST_SKIP() << "another user's files need root and useradd";
        // A file of the user's that a planted link would lead a save into.
        std::ofstream(folder_.At("victim.txt"), std::ios::binary) << VictimBytes;
    }
    std::string Victim() const { return Read(folder_.At("victim.txt")); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The link another user plants in place of the settings file.
    void PlantLink(const fs::path& folder) const {
        fs::create_symlink(folder_.At("victim.txt"), folder / "Settings.ini");
        other_->Give(folder / "Settings.ini");
    }
    // A save of the window's, as at closing.
    static SettingsFileSave Save(const SettingsLocation& location) {
        return SaveSettingsFile(location,
                                [](std::string_view old) { return std::string(old) + "[A]\r\nb=1\r\n"; });
    }

    static constexpr const char* VictimBytes = "the user's own notes\n";
    static inline OtherAccount* other_ = nullptr;
    const korvalen::test::TemporaryFolder folder_{"korvalen-privacy-"};
};

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str()); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A POSIX access list as the system stores it: the owner's, the named users'
// and groups', the mask and the others' rights.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id;
};
bool SetAccessList(const fs::path& path, const std::vector<AclEntry>& entries) {
    std::string value = {2, 0, 0, 0};
    for (const AclEntry& entry : entries) {
        for (int i = 0; i < 2; ++i) value += static_cast<char>(entry.tag >> (8 * i));
        for (int i = 0; i < 2; ++i) value += static_cast<char>(entry.rights >> (8 * i));
        for (int i = 0; i < 4; ++i) value += static_cast<char>(entry.id >> (8 * i));
    }
    return setxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}
constexpr std::uint16_t Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10,
                        Others = 0x20;
constexpr std::uint32_t Nobody = 0xFFFFFFFF;

// Each state a folder the settings may live in can be in, the user's own
// folder (FolderNotPrivate) and the program's (ProgramFolderNotPrivate) alike;
// every folder here is root's, the user running the tests.
TEST_F(SettingsPrivacy, OneRuleForEveryFolderTheSettingsMayLiveIn) {
    const uid_t b = other_->Uid();
    const gid_t bGroup = other_->Gid();
    const struct {
        const char* name;
        mode_t mode;
        std::vector<AclEntry> acl;  // none when empty
        bool givenAway;             // the folder is the other user's
        const char* expected;
    } rows[] = {
        {"the user's alone", 0700, {}, false, ""},
        {"readable by all", 0755, {}, false, ""},
        {"writable by all", 0777, {}, false, OthersMayWrite},
        {"writable by all, sticky", 01777, {}, false, OthersMayWrite},
        {"the other user's", 0700, {}, true, AnotherUsers},
        // The mode bits say 0700, the access list more.
        {"an access list entry lets the other user write",
         0700,
         {{Owner, 7, Nobody}, {User, 7, b}, {OwningGroup, 0, Nobody}, {Mask, 7, Nobody}, {Others, 0, Nobody}},
         false,
         OthersMayWrite},
        {"an access list entry lets the other user's group write",
         0700,
         {{Owner, 7, Nobody},
          {OwningGroup, 0, Nobody},
          {Group, 7, bGroup},
          {Mask, 7, Nobody},
          {Others, 0, Nobody}},
         false,
         OthersMayWrite},
        {"an access list entry lets the other user read",
         0700,
         {{Owner, 7, Nobody}, {User, 5, b}, {OwningGroup, 0, Nobody}, {Mask, 5, Nobody}, {Others, 0, Nobody}},
         false,
         ""},
        {"the mask takes the other user's writing away",
         0700,
         {{Owner, 7, Nobody}, {User, 7, b}, {OwningGroup, 0, Nobody}, {Mask, 5, Nobody}, {Others, 0, Nobody}},
         false,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = folder_.At(row.name);
        fs::create_directory(folder);
        ASSERT_EQ(chmod(folder.c_str(), row.mode), 0);
        if (!row.acl.empty() && !SetAccessList(folder, row.acl)) {
            ASSERT_EQ(errno, ENOTSUP);
            continue;  // a file system without access lists has none to check
        }
        if (row.givenAway) other_->Give(folder);
        EXPECT_EQ(FolderNotPrivate(folder.string() + "/"), row.expected);
        EXPECT_EQ(ProgramFolderNotPrivate(folder.string() + "/"), row.expected);
    }
}

// Where the folder is not there yet, the one it would be made in, and every
// folder and link on the way, count too.
TEST_F(SettingsPrivacy, FoldersOnTheWayAndTheOneItWouldBeMadeIn) {
    const fs::path shared = folder_.At("shared");
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    EXPECT_EQ(FolderNotPrivate((shared / "korvalen/").string()),
              "в папку " + shared.string() +
                  ", в которой была бы создана папка настроек, могут записывать другие пользователи");
    EXPECT_EQ(FolderNotPrivate(folder_.Dir() + "config/korvalen/"), "") << "made at the first save";

    const fs::path theirs = folder_.At("theirs");
    fs::create_directories(theirs / "mine");
    other_->Give(theirs);
    EXPECT_EQ(FolderNotPrivate((theirs / "mine/").string()),
              "папка " + theirs.string() + " на пути к папке настроек принадлежит другому пользователю");

    fs::create_directory(folder_.At("real"));
    fs::create_directory_symlink(folder_.At("real"), folder_.At("by me"));
    EXPECT_EQ(FolderNotPrivate(folder_.Dir() + "by me/"), "") << "a link of the user's own is followed";
    fs::create_directory_symlink(folder_.At("real"), folder_.At("by them"));
    other_->Give(folder_.At("by them"));
    EXPECT_EQ(FolderNotPrivate(folder_.Dir() + "by them/"),
              "ссылку " + folder_.Dir() + "by them на пути к папке настроек сделал другой пользователь");
}

// The other user has put a link to a file of the user's in place of the
// settings file, wherever they could: nothing is read from it, nothing written
// through it, and the window is told why at the start.
TEST_F(SettingsPrivacy, APlantedLinkIsNeverWrittenThrough) {
    const struct {
        const char* name;
        bool portable;  // the program's own folder, else the user's
        mode_t mode;
        bool aclForOther, givenAway;
        const char* reason;
    } rows[] = {
        {"portable folder writable by all", true, 0777, false, false, OthersMayWrite},
        {"portable folder of the other user's, run by root", true, 0755, false, true, AnotherUsers},
        {"user's folder with an access list entry for the other user", false, 0700, true, false,
         OthersMayWrite},
        {"user's folder made by the other user in a shared one", false, 0755, false, true, AnotherUsers},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path top = folder_.At(row.name);
        const fs::path folder = row.portable ? top : top / "korvalen";
        fs::create_directories(folder);
        ASSERT_EQ(chmod(top.c_str(), row.portable ? row.mode : 01777), 0);
        ASSERT_EQ(chmod(folder.c_str(), row.mode), 0);
        if (row.aclForOther && !SetAccessList(folder, {{Owner, 7, Nobody},
                                                       {User, 7, other_->Uid()},
                                                       {OwningGroup, 0, Nobody},
                                                       {Mask, 7, Nobody},
                                                       {Others, 0, Nobody}})) {
            continue;
        }
        PlantLink(folder);
        if (row.givenAway) other_->Give(folder);
        const ScopedVariable config("XDG_CONFIG_HOME", top.c_str());
        // The program's folder, where the user's settings are beside it; the
        // system layout's stands for the case of the user's folder.
        SettingsLocation location;
        if (row.portable) {
            location = LocateSettings(top.string() + "/");
        } else {
            location = {folder.string() + "/Settings.ini", folder.string() + "/Settings.ini",
                        folder.string() + "/", true, FolderNotPrivate(folder.string() + "/")};
        }
        EXPECT_EQ(location.Refusal, row.reason);
        EXPECT_EQ(location.ReadPath, location.WritePath) << "so the window saves nothing";
        EXPECT_EQ(Save(location).Outcome, SettingsFileSave::Failed);
        // Even if the start had found nothing amiss, the save looks again.
        location.Refusal.clear();
        EXPECT_EQ(Save(location).Outcome, SettingsFileSave::Failed);
        EXPECT_EQ(Victim(), VictimBytes);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "Settings.ini")));
        // The console line takes nothing from there either.
        if (row.portable) {
            const SettingsFileRead console = ReadSettingsFile(top.string() + "/", SettingsUse::ReadOnly);
            EXPECT_EQ(console.File.Outcome, ProfileFile::Refused);
            EXPECT_EQ(console.File.Bytes, "");
        }
    }
}

// A race: the user's folder sits in a folder others may write; another user's
// process swaps it for a folder of theirs, holding a link to the user's file,
// over and over while the user saves. The start's check passed, so each save
// must find the swap itself.
TEST_F(SettingsPrivacy, AFolderSwappedWhileSavingIsNeverWrittenThrough) {
    // The other user may pass through the test's folder to the shared one.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0711), 0);
    const fs::path shared = folder_.At("shared");
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const fs::path mine = shared / "config";
    fs::create_directories(mine / "korvalen");
    ASSERT_EQ(chmod(mine.c_str(), 0700), 0);
    const fs::path theirs = shared / "theirs";
    fs::create_directories(theirs / "korvalen");
    PlantLink(theirs / "korvalen");
    other_->Give(theirs / "korvalen");
    other_->Give(theirs);
    const std::string folder = mine.string() + "/korvalen/";
    const SettingsLocation location{folder + "Settings.ini", folder + "Settings.ini", folder, true,
                                    FolderNotPrivate(folder)};
    ASSERT_EQ(location.Refusal, "");

    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        // The other user: puts their folder in place of the user's and back.
        if (setgid(other_->Gid()) != 0 || setuid(other_->Uid()) != 0) _exit(1);
        const std::string at = mine.string(), aside = (shared / "aside").string(), planted = theirs.string();
        for (;;) {
            // Each state held for a moment, so that saves meet all of them.
            if (rename(at.c_str(), aside.c_str()) == 0) {
                if (rename(planted.c_str(), at.c_str()) == 0) {
                    usleep(300);
                    rename(at.c_str(), planted.c_str());
                }
                rename(aside.c_str(), at.c_str());
            }
            usleep(300);
        }
    }
    int saved = 0, refused = 0;
    for (int save = 0; save < 200; ++save) {
        (Save(location).Outcome == SettingsFileSave::Saved ? saved : refused) += 1;
    }
    kill(swapper, SIGKILL);
    int status = 0;
    waitpid(swapper, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the other user's process ran until it was stopped";
    EXPECT_EQ(Victim(), VictimBytes) << saved << " saved, " << refused << " refused";
    RecordProperty("saved", saved);
    RecordProperty("refused", refused);
    std::printf("200 saves: %d saved, %d refused, 0 written through\n", saved, refused);
}

// Root started with another user's HOME (sudo -E, su -m) neither makes a
// folder there nor saves, and says where it would have.
TEST_F(SettingsPrivacy, AHomeOfAnotherUserIsNeverWrittenInto) {
    const fs::path home = folder_.At("home");
    fs::create_directory(home);
    ASSERT_EQ(chmod(home.c_str(), 0755), 0);
    other_->Give(home);
    const ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    const ScopedVariable variable("HOME", home.c_str());
    const auto user = UserSettingsFolder();
    ASSERT_EQ(user, home.string() + "/.config/korvalen/");
    const std::string refusal = FolderNotPrivate(*user);
    EXPECT_EQ(refusal, "домашняя папка " + home.string() +
                           " на пути к папке настроек принадлежит другому пользователю");
    const SettingsLocation location{*user + "Settings.ini", *user + "Settings.ini", *user, true, {}};
    EXPECT_EQ(Save(location).Outcome, SettingsFileSave::Failed);
    EXPECT_FALSE(MakeFolders(*user));
    EXPECT_FALSE(fs::exists(home / ".config")) << "nothing made in another user's home";
    struct stat info {};
    ASSERT_EQ(stat(home.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other_->Uid());
}

// A link is written through only to a file of the user's own in a folder the
// user alone may write, and that file keeps its owner, group and mode.
TEST_F(SettingsPrivacy, ALinkIsWrittenThroughOnlyToTheUsersOwnFile) {
    const fs::path settings = folder_.At("korvalen");
    fs::create_directory(settings);
    ASSERT_EQ(chmod(settings.c_str(), 0700), 0);
    const struct {
        const char* name;
        const char* targetFolder;
        mode_t folderMode;
        bool targetGivenAway, linkGivenAway;
        bool written;
    } rows[] = {
        {"the user's own file, its group another", "private", 0700, false, false, true},
        {"a file of the other user's", "theirs", 0700, true, false, false},
        {"the user's own file in a folder others may write", "open", 0777, false, false, false},
        {"a link the other user made", "private2", 0700, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path target = folder_.At(row.targetFolder) / "target.ini";
        fs::create_directory(target.parent_path());
        ASSERT_EQ(chmod(target.parent_path().c_str(), row.folderMode), 0);
        std::ofstream(target, std::ios::binary) << "[Old]\r\n";
        // As /etc/shadow is root:shadow 0640.
        ASSERT_EQ(chown(target.c_str(), row.targetGivenAway ? other_->Uid() : 0, other_->Gid()), 0);
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        fs::remove(settings / "Settings.ini");
        fs::create_symlink(target, settings / "Settings.ini");
        if (row.linkGivenAway) other_->Give(settings / "Settings.ini");
        const std::string folder = settings.string() + "/";
        const SettingsLocation location{folder + "Settings.ini", folder + "Settings.ini", folder, true, {}};
        EXPECT_EQ(Save(location).Outcome == SettingsFileSave::Saved, row.written);
        EXPECT_EQ(Read(target), row.written ? "[Old]\r\n[A]\r\nb=1\r\n" : "[Old]\r\n");
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, row.targetGivenAway ? other_->Uid() : 0u);
        EXPECT_EQ(info.st_gid, other_->Gid());
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(settings / "Settings.ini")));
    }
}

}  // namespace
}  // namespace korvalen::platform
