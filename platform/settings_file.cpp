#include "platform/settings_file.h"

#include <optional>
#include <string_view>

namespace korvalen::platform {
namespace {

constexpr std::string_view FileName = "Settings.ini";

}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& filesDir, SettingsUse use) {
    SettingsFileRead read;
    if (use == SettingsUse::ReadAndSave) {
        read.Location = LocateSettings(filesDir);
    } else {
        read.Location.ReadPath = SettingsFileToRead(filesDir);
        // No user folder, and the package's file is not the user's: defaults.
        if (read.Location.ReadPath.empty()) return read;
        const std::string folder =
            read.Location.ReadPath.substr(0, read.Location.ReadPath.size() - FileName.size());
        if (folder != filesDir) {
            read.Location.Refusal = FolderNotPrivate(folder);
        } else if (auto why = ProgramFolderNotPrivate(filesDir); !why.empty() && FolderWritable(filesDir)) {
            // Where the window would keep its settings beside the program.
            read.Location.Refusal = std::move(why);
        }
    }
    // Even reading would take values another user may have put there.
    if (!read.Location.Refusal.empty()) {
        read.File = {ProfileFile::Refused, {}, read.Location.Refusal};
    } else if (use == SettingsUse::ReadAndSave && read.Location.ReadPath == read.Location.WritePath) {
        // The file a save will replace: read in its folder as it is now.
        read.File = ReadProfileFileIn(read.Location.Folder, std::string(FileName), !read.Location.PerUser);
    } else {
        read.File = ReadProfileFile(read.Location.ReadPath);
    }
    return read;
}

SettingsFileSave SaveSettingsFile(const SettingsLocation& location,
                                  const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    const std::string& path = location.WritePath;
    if (!location.Refusal.empty()) return {SettingsFileSave::Failed, RefusedWrite(path).Message};
    // Where it goes is decided now, in the folder as it is at this moment.
    switch (ReplaceFileInFolder(location.Folder, FileName, location.PerUser, newBytes).Outcome) {
        case FolderSave::Saved: return {};
        case FolderSave::FolderGone: return {SettingsFileSave::FolderGone, {}};
        case FolderSave::Refused: break;
    }
    return {SettingsFileSave::Failed, RefusedWrite(path).Message};
}

}  // namespace korvalen::platform
