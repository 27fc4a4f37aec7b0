#include "platform/settings_file.h"

#include <optional>

namespace korvalen::platform {

SettingsFileRead ReadSettingsFile(const std::string& filesDir, SettingsUse use) {
    SettingsFileRead read;
    if (use == SettingsUse::ReadAndSave) {
        read.Location = LocateSettings(filesDir);
    } else {
        read.Location.ReadPath = SettingsFileToRead(filesDir);
    }
    read.File = ReadProfileFile(read.Location.ReadPath);
    return read;
}

SettingsFileSave SaveSettingsFile(const SettingsLocation& location,
                                  const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    if (!SettingsFolderReady(location)) return {SettingsFileSave::FolderGone, {}};
    const std::string& path = location.WritePath;
    const bool exists = FileExists(path);
    const auto old = exists ? ReadWholeFile(path) : std::optional<std::string>("");
    if (!old) return {SettingsFileSave::Failed, RefusedWrite(path).Message};
    if (const auto error = WriteFileAtomically(path, newBytes(*old)))
        return {SettingsFileSave::Failed, error->Message};
    return {};
}

}  // namespace korvalen::platform
