#pragma once

#include <optional>
#include <string>

namespace korvalen::platform {

// Where Settings.ini is read and where it is saved. A portable folder that
// its user may write keeps the file beside the program. Installed in the
// system's folders, or in a folder the user may not write (a shared install,
// Program Files, a read-only medium), or put in place by the Windows
// installer, each user gets a file of their own in their settings folder, and
// the program folder's file, if there is one, gives a new user's first values.
// An installed folder may be the user's to write (one user's install), but an
// upgrade replaces its files and the uninstaller removes them.
struct SettingsLocation {
    std::string ReadPath;   // the file the window and the console line read
    std::string WritePath;  // the file a save replaces
    // The folder of WritePath, ending in a separator. The user's own is made
    // at the first save; the program's own is never made, only looked for.
    std::string Folder;
    bool PerUser = false;
    // Why the folder may not be used (FolderNotPrivate, or for the program's
    // own ProgramFolderNotPrivate): then nothing is read from it or written
    // through it, and the run keeps the defaults. Empty when it may.
    std::string Refusal;
};

// What the decision looks at, as the platform finds it.
struct SettingsFacts {
    std::string FilesDir;                   // the program's files, ending in a separator
    bool SystemLayout = false;              // installed in the system's folders
    bool Installed = false;                 // FilesDir holds the installer's marker or uninstaller
    bool FilesDirWritable = false;          // the user may create files in FilesDir
    std::optional<std::string> UserFolder;  // the user's folder for this program, ending in a separator
    bool UserFileExists = false;            // UserFolder holds a Settings.ini
    std::string UserFolderRefusal;          // why UserFolder may not be used; empty when it may
    // Why FilesDir may not hold the settings beside the program, asked only
    // where it would (ProgramFolderNotPrivate); empty when it may.
    std::string FilesDirRefusal;
};

SettingsLocation DecideSettingsLocation(const SettingsFacts& facts);

// The files the Windows installer writes beside the program it installs; the
// portable zip has neither. Either one makes the folder an installed copy, so
// that deleting the marker, a text file, does not move a user's settings into
// a folder the next upgrade replaces.
inline constexpr const char* InstalledMarkerName = "Installed.txt";
inline constexpr const char* UninstallerName = "Uninstall.exe";

// The user's settings folder for this program, ending in a separator:
// $XDG_CONFIG_HOME/korvalen/ (by default ~/.config/korvalen/) on Linux,
// %APPDATA%\Korvalen\ on Windows; nothing when the environment names none.
std::optional<std::string> UserSettingsFolder();

// The location for the program whose files are in filesDir (Data/ and the
// default Settings.ini), decided once for a run: a save goes where the start
// read from, even if the folder has changed meanwhile.
SettingsLocation LocateSettings(const std::string& filesDir);

// The file LocateSettings would read, for a run that only reads: while the
// user has no file of their own, it is the program folder's whatever the
// folder allows, so nothing is asked of the folder (on Windows that is a file
// made and removed at every console line).
std::string SettingsFileToRead(const std::string& filesDir);

// Before a save: false when the program's own folder is gone, which the
// window reports. The user's own folder is made here, parents and all, when
// it is missing; if that fails the write reports it with the file's path.
bool SettingsFolderReady(const SettingsLocation& location);

// Makes the folder and the missing folders above it; true when it is there.
bool MakeFolders(const std::string& folder);

}  // namespace korvalen::platform
