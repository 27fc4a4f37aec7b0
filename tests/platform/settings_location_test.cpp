#include "platform/settings_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/program_path.h"
#include "platform/settings_file.h"
#include "tests/temporary_folder.h"

#ifdef _WIN32
#include "platform/win32_windows.h"
#else
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvalen::platform {
namespace {

TEST(SettingsLocation, Decision) {
    const std::string program = "/opt/k/";
    const std::string user = "/home/u/.config/korvalen/";
    const struct {
        const char* name;
        bool system;
        bool installed;
        bool writable;
        std::optional<std::string> userFolder;
        bool userFile;
        SettingsLocation expected;
    } rows[] = {
        {"portable folder its user may write",
         false,
         false,
         true,
         user,
         true,
         {program + "Settings.ini", program + "Settings.ini", program, false, {}}},
        {"read-only portable folder, a first start",
         false,
         false,
         false,
         user,
         false,
         {program + "Settings.ini", user + "Settings.ini", user, true, {}}},
        {"read-only portable folder, the user's file made",
         false,
         false,
         false,
         user,
         true,
         {user + "Settings.ini", user + "Settings.ini", user, true, {}}},
        {"system layout, a first start",
         true,
         false,
         false,
         user,
         false,
         {program + "Settings.ini", user + "Settings.ini", user, true, {}}},
        // Even root, who may write /usr/share, keeps settings of their own.
        {"system layout, a folder root may write",
         true,
         false,
         true,
         user,
         true,
         {user + "Settings.ini", user + "Settings.ini", user, true, {}}},
        // Nothing of another user's is read, nor written through.
        {"read-only portable folder, the user's folder not private",
         false,
         false,
         false,
         user,
         false,
         {user + "Settings.ini", user + "Settings.ini", user, true, "not private"}},
        {"system layout, no user folder known",
         true,
         false,
         true,
         std::nullopt,
         false,
         {{}, {}, {}, false, "no user folder"}},
        // One user's install may write its folder, but an upgrade replaces
        // what it holds and the uninstaller removes it.
        {"installed copy in a folder its user may write, a first start",
         false,
         true,
         true,
         user,
         false,
         {program + "Settings.ini", user + "Settings.ini", user, true, {}}},
        {"installed copy, the user's file made",
         false,
         true,
         true,
         user,
         true,
         {user + "Settings.ini", user + "Settings.ini", user, true, {}}},
        {"installed copy, no user folder known",
         false,
         true,
         true,
         std::nullopt,
         false,
         {program + "Settings.ini", program + "Settings.ini", program, false, {}}},
        // Another user could put a link there in place of the file.
        {"portable folder another user may write",
         false,
         false,
         true,
         user,
         true,
         {program + "Settings.ini", program + "Settings.ini", program, false, "program folder not private"}},
        {"read-only folder, no user folder known",
         false,
         false,
         false,
         std::nullopt,
         false,
         {program + "Settings.ini", program + "Settings.ini", program, false, {}}},
    };
    for (const auto& row : rows) {
        const SettingsLocation got = DecideSettingsLocation(
            {program, row.system, row.installed, row.writable, row.userFolder, row.userFile,
             row.expected.Refusal == "not private" ? "not private" : "",
             row.expected.Refusal == "program folder not private" ? "program folder not private" : ""});
        EXPECT_EQ(got.ReadPath, row.expected.ReadPath) << row.name;
        EXPECT_EQ(got.WritePath, row.expected.WritePath) << row.name;
        EXPECT_EQ(got.Folder, row.expected.Folder) << row.name;
        EXPECT_EQ(got.PerUser, row.expected.PerUser) << row.name;
        // Refused: nothing is read there, nor saved, and the user is told why.
        EXPECT_EQ(got.Refusal.empty(), row.expected.Refusal.empty()) << row.name;
    }
}

TEST(ResolveFolder, RelativeToTheProgram) {
    const struct {
        const char* program;
        const char* relative;
        const char* expected;
    } rows[] = {
        {"/opt/korvalen/", "", "/opt/korvalen/"},
        {"/usr/bin/", "../share/korvalen/", "/usr/share/korvalen/"},
        {"/usr/libexec/korvalen/", "../../share/korvalen/", "/usr/share/korvalen/"},
        {"/usr/local/bin/", "./../share//korvalen", "/usr/local/share/korvalen/"},
        {"/bin/", "../../share/", "/share/"},  // no higher than the root
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ResolveFolder(row.program, row.relative), row.expected)
            << row.program << " + " << row.relative;
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const char* value) {
#ifdef _WIN32
        // The process's own block, which GetEnvironmentVariableW reads; the C
        // runtime's copy is another.
        SetEnvironmentVariableW(win32::Widen(name_).c_str(), value ? win32::Widen(value).c_str() : nullptr);
        _putenv_s(name_.c_str(), value ? value : "");
#else
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
#endif
    }
    std::string name_;
    std::optional<std::string> old_;
};

#ifndef _WIN32
std::string AccountHome() {
    const passwd* account = getpwuid(geteuid());
    return account ? account->pw_dir : "(no account)";
}
#endif

TEST(UserSettingsFolder, FromTheEnvironment) {
#ifdef _WIN32
    const struct {
        const char* appData;
        std::optional<std::string> expected;
    } rows[] = {
        {"C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u\\AppData\\Roaming\\Korvalen\\"},
        {"C:\\Users\\u\\AppData\\Roaming\\", "C:\\Users\\u\\AppData\\Roaming\\Korvalen\\"},
        {"\\\\server\\profiles\\u", "\\\\server\\profiles\\u\\Korvalen\\"},
        {"\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0", std::nullopt},  // relative
        {nullptr, std::nullopt},
    };
    for (const auto& row : rows) {
        ScopedVariable appData("APPDATA", row.appData);
        EXPECT_EQ(UserSettingsFolder(), row.expected) << (row.appData ? row.appData : "(unset)");
    }
#else
    const struct {
        const char* config;
        const char* home;
        std::optional<std::string> expected;
    } rows[] = {
        {"/x/conf", "/home/u", "/x/conf/korvalen/"},
        {nullptr, "/home/u", "/home/u/.config/korvalen/"},
        {"", "/home/u", "/home/u/.config/korvalen/"},
        {"relative/conf", "/home/u",
         "/home/u/.config/korvalen/"},  // ignored, as the base directory rules say
        // Without HOME, the account's home, as the system's own look-up gives it.
        {nullptr, nullptr, AccountHome() + "/.config/korvalen/"},
        {nullptr, "relative", AccountHome() + "/.config/korvalen/"},
        {"relative/conf", nullptr, AccountHome() + "/.config/korvalen/"},
    };
    for (const auto& row : rows) {
        ScopedVariable config("XDG_CONFIG_HOME", row.config);
        ScopedVariable home("HOME", row.home);
        EXPECT_EQ(UserSettingsFolder(), row.expected)
            << (row.config ? row.config : "(unset)") << ", " << (row.home ? row.home : "(unset)");
    }
#endif
}

std::string Slashed(const std::filesystem::path& path) {
    return path.string() + static_cast<char>(std::filesystem::path::preferred_separator);
}

// Each test's own folder, named as the file services' callers would see it.
class TemporaryFolder : public korvalen::test::TemporaryFolder {
public:
    TemporaryFolder() : korvalen::test::TemporaryFolder("korvalen-location-") {}
};

TEST(FolderWritable, AWritableFolderLeavesNothingBehind) {
    TemporaryFolder folder;
    EXPECT_TRUE(FolderWritable(Slashed(folder.Path())));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_FALSE(FolderWritable(Slashed(folder.Path() / "missing")));
}

TEST(SettingsFolderReady, MakesTheUsersFolderButNeverTheProgramsOwn) {
    TemporaryFolder folder;
    const std::string program = Slashed(folder.Path() / "program");
    EXPECT_FALSE(
        SettingsFolderReady({program + "Settings.ini", program + "Settings.ini", program, false, {}}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "program"));

    const std::string user = Slashed(folder.Path() / "config" / "korvalen");
    EXPECT_TRUE(SettingsFolderReady({program + "Settings.ini", user + "Settings.ini", user, true, {}}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "config" / "korvalen"));
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat((folder.Path() / "config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
#endif
}

// A folder the Windows installer filled: writable, as one user's install is,
// and marked. Windows keeps the user's settings apart from it; Linux has no
// such installer and keeps to the portable rule.
TEST(LocateSettings, AFolderTheInstallerMarked) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "program");
    std::ofstream(folder.Path() / "program" / "Settings.ini") << "[String]\r\nString=first\r\n";
    std::ofstream(folder.Path() / "program" / InstalledMarkerName) << "installed\r\n";
    const std::string program = Slashed(folder.Path() / "program");
#ifdef _WIN32
    const ScopedVariable appData("APPDATA", (folder.Path() / "roaming").string().c_str());
    const std::string user = Slashed(folder.Path() / "roaming" / "Korvalen");
    const bool perUser = true;
#else
    const ScopedVariable config("XDG_CONFIG_HOME", (folder.Path() / "config").c_str());
    const std::string user = Slashed(folder.Path() / "config" / "korvalen");
    const bool perUser = false;
#endif
    const std::string own = perUser ? user + "Settings.ini" : program + "Settings.ini";

    ASSERT_TRUE(FolderWritable(program));
    const SettingsLocation first = LocateSettings(program);
    EXPECT_EQ(first.ReadPath, program + "Settings.ini");  // the first values
    EXPECT_EQ(first.WritePath, own);
    EXPECT_EQ(first.PerUser, perUser);
    EXPECT_EQ(SettingsFileToRead(program), program + "Settings.ini");

    // The user's file, once saved, is what every later start reads.
    ASSERT_TRUE(MakeFolders(user));
    std::ofstream(user + "Settings.ini") << "[String]\r\nString=mine\r\n";
    EXPECT_EQ(LocateSettings(program).ReadPath, own);
    EXPECT_EQ(SettingsFileToRead(program), own);

    // The marker deleted, the uninstaller beside the program still says it
    // is installed.
    std::filesystem::remove(folder.Path() / "program" / InstalledMarkerName);
    std::ofstream(folder.Path() / "program" / UninstallerName) << "MZ";
    EXPECT_EQ(LocateSettings(program).WritePath, own);
    EXPECT_EQ(SettingsFileToRead(program), own);

    // The portable zip's folder has neither: the file beside the program,
    // the user's own unseen.
    std::filesystem::remove(folder.Path() / "program" / UninstallerName);
    EXPECT_EQ(LocateSettings(program).WritePath, program + "Settings.ini");
    EXPECT_EQ(SettingsFileToRead(program), program + "Settings.ini");
}

#ifndef _WIN32
// A folder that refuses writes to everyone, root included: a read-only bind
// mount of a temporary folder. Mounting needs root; elsewhere the test skips.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::filesystem::path& source, const std::filesystem::path& target)
        : target_(target) {
        std::filesystem::create_directory(target);
        mounted_ = mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ &&
            mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            umount2(target.c_str(), MNT_DETACH);
            mounted_ = false;
        }
    }
    ~ReadOnlyMount() {
        if (mounted_) umount2(target_.c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::filesystem::path target_;
    bool mounted_ = false;
};

TEST(LocateSettings, AReadOnlyProgramFolder) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "program");
    std::ofstream(folder.Path() / "program" / "Settings.ini") << "[String]\r\nString=first\r\n";
    const ReadOnlyMount readOnly(folder.Path() / "program", folder.Path() / "mounted");
    if (!readOnly.Mounted()) GTEST_SKIP() << "a read-only bind mount needs root";
    const std::string program = Slashed(folder.Path() / "mounted");
    const std::string user = Slashed(folder.Path() / "config" / "korvalen");
    const ScopedVariable config("XDG_CONFIG_HOME", (folder.Path() / "config").c_str());

    EXPECT_FALSE(FolderWritable(program));
    EXPECT_EQ(SettingsFileToRead(program), program + "Settings.ini");
    SettingsLocation first = LocateSettings(program);
    EXPECT_EQ(first.ReadPath, program + "Settings.ini");  // the first values
    EXPECT_EQ(first.WritePath, user + "Settings.ini");
    EXPECT_TRUE(first.PerUser);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config"));  // made at the first save, not before

    ASSERT_TRUE(SettingsFolderReady(first));
    std::ofstream(user + "Settings.ini") << "[String]\r\nString=mine\r\n";
    EXPECT_EQ(LocateSettings(program).ReadPath, user + "Settings.ini");
    EXPECT_EQ(SettingsFileToRead(program), user + "Settings.ini");

    // The same folder, writable: the portable rule, the user's file unseen.
    EXPECT_EQ(LocateSettings(Slashed(folder.Path() / "program")).ReadPath,
              Slashed(folder.Path() / "program") + "Settings.ini");
    EXPECT_EQ(SettingsFileToRead(Slashed(folder.Path() / "program")),
              Slashed(folder.Path() / "program") + "Settings.ini");
}

// Another user has put a link to a file of the user's in place of the
// settings file, in a folder others may write: the window keeps the
// defaults, says why, and writes nothing through the link; the console line
// reads nothing from there either.
TEST(LocateSettings, AUsersFolderOthersMayWriteIsNotUsed) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "program");
    std::ofstream(folder.Path() / "program" / "Settings.ini") << "[String]\r\nString=first\r\n";
    const ReadOnlyMount readOnly(folder.Path() / "program", folder.Path() / "mounted");
    if (!readOnly.Mounted()) GTEST_SKIP() << "a read-only bind mount needs root";
    const std::string program = Slashed(folder.Path() / "mounted");
    const std::filesystem::path user = folder.Path() / "config" / "korvalen";
    const ScopedVariable config("XDG_CONFIG_HOME", (folder.Path() / "config").c_str());
    std::filesystem::create_directories(user);
    std::ofstream(folder.Path() / "notes.txt") << "[String]\r\nString=planted\r\n";
    const struct {
        const char* name;
        bool link;
    } rows[] = {{"a link planted", true}, {"nothing there yet", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(user / "Settings.ini");
        if (row.link) std::filesystem::create_symlink(folder.Path() / "notes.txt", user / "Settings.ini");
        ASSERT_EQ(chmod(user.c_str(), 0777), 0);

        const SettingsFileRead window = ReadSettingsFile(program, SettingsUse::ReadAndSave);
        EXPECT_EQ(window.File.Outcome, ProfileFile::Refused);
        EXPECT_EQ(window.File.Reason, "в папку настроек могут записывать другие пользователи");
        EXPECT_EQ(window.Location.ReadPath, window.Location.WritePath) << "so the window saves nothing";
        const SettingsFileSave saved =
            SaveSettingsFile(window.Location, [](std::string_view) { return "x"; });
        EXPECT_EQ(saved.Outcome, SettingsFileSave::Failed);
        EXPECT_EQ(ReadWholeFile(Slashed(folder.Path()) + "notes.txt"), "[String]\r\nString=planted\r\n");
        EXPECT_EQ(std::filesystem::exists(user / "Settings.ini"), row.link);

        // The console line writes nothing: it may take the program's own first
        // values, but nothing from the folder.
        const SettingsFileRead console = ReadSettingsFile(program, SettingsUse::ReadOnly);
        EXPECT_NE(console.File.Bytes, "[String]\r\nString=planted\r\n");
        EXPECT_EQ(console.File.Outcome, row.link ? ProfileFile::Refused : ProfileFile::Read);

        // The same folder, the user's alone again, is used as before.
        ASSERT_EQ(chmod(user.c_str(), 0700), 0);
        const SettingsFileRead mine = ReadSettingsFile(program, SettingsUse::ReadAndSave);
        EXPECT_EQ(mine.Location.Refusal, "");
        EXPECT_EQ(mine.File.Outcome, ProfileFile::Read);
    }
}
#endif

}  // namespace
}  // namespace korvalen::platform
