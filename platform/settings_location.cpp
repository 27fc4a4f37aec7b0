#include "platform/settings_location.h"

#include "platform/files.h"

namespace korvalen::platform {
namespace {

constexpr const char* FileName = "Settings.ini";
constexpr const char* NoUserFolder =
    "не найдена папка пользователя для настроек (не заданы ни XDG_CONFIG_HOME, ни HOME, "
    "и домашней папки нет в файле паролей)";

#ifdef KORVALEN_SYSTEM_LAYOUT
constexpr bool SystemLayout = true;
#else
constexpr bool SystemLayout = false;
#endif

// Only Windows has an installer that marks its folder: on Linux the package's
// system layout, chosen at build time, says the same.
#ifdef _WIN32
constexpr bool InstallerMarksItsFolder = true;
#else
constexpr bool InstallerMarksItsFolder = false;
#endif

}  // namespace

SettingsLocation DecideSettingsLocation(const SettingsFacts& facts) {
    const std::string beside = facts.FilesDir + FileName;
    if (!facts.SystemLayout && !facts.Installed && facts.FilesDirWritable) {
        return {beside, beside, facts.FilesDir, false, facts.FilesDirRefusal};
    }
    if (!facts.UserFolder) {
        // A package's file is the package's, even where root could write it.
        // The window then names what is missing, not the package's file.
        if (facts.SystemLayout) return {{}, {}, {}, false, NoUserFolder};
        // The program's folder is all there is: a save that it refuses then
        // says so with the file's path.
        return {beside, beside, facts.FilesDir, false, {}};
    }
    const std::string own = *facts.UserFolder + FileName;
    if (!facts.UserFolderRefusal.empty()) return {own, own, *facts.UserFolder, true, facts.UserFolderRefusal};
    return {facts.UserFileExists ? own : beside, own, *facts.UserFolder, true, {}};
}

SettingsLocation LocateSettings(const std::string& filesDir) {
    SettingsFacts facts;
    facts.FilesDir = filesDir;
    facts.SystemLayout = SystemLayout;
    facts.Installed = InstallerMarksItsFolder &&
                      (FileExists(filesDir + InstalledMarkerName) || FileExists(filesDir + UninstallerName));
    // Only what the decision needs: the console line runs this at every start,
    // and on Windows the write test makes and removes a file.
    if (SystemLayout || facts.Installed || !(facts.FilesDirWritable = FolderWritable(filesDir))) {
        facts.UserFolder = UserSettingsFolder();
        facts.UserFileExists = facts.UserFolder && FileExists(*facts.UserFolder + FileName);
        if (facts.UserFolder) facts.UserFolderRefusal = FolderNotPrivate(*facts.UserFolder);
    } else {
        facts.FilesDirRefusal = ProgramFolderNotPrivate(filesDir);
    }
    return DecideSettingsLocation(facts);
}

std::string SettingsFileToRead(const std::string& filesDir) {
    if (!SystemLayout) {
        const auto user = UserSettingsFolder();
        if (!user || !FileExists(*user + FileName)) return filesDir + FileName;
    }
    return LocateSettings(filesDir).ReadPath;
}

bool SettingsFolderReady(const SettingsLocation& location) {
    if (!location.PerUser) return DirectoryExists(location.Folder);
    MakeFolders(location.Folder);
    return true;
}

}  // namespace korvalen::platform
