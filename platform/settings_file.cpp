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
        const std::string folder =
            read.Location.ReadPath.substr(0, read.Location.ReadPath.size() - FileName.size());
        if (folder != filesDir) read.Location.Refusal = FolderNotPrivate(folder);
    }
    // Even reading would take values another user may have put there.
    if (!read.Location.Refusal.empty()) {
        read.File = {ProfileFile::Unreadable, {}, read.Location.Refusal};
    } else {
        read.File = ReadProfileFile(read.Location.ReadPath);
    }
    return read;
}

SettingsFileSave SaveSettingsFile(const SettingsLocation& location,
                                  const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    const std::string& path = location.WritePath;
    if (!location.Refusal.empty()) return {SettingsFileSave::Failed, RefusedWrite(path).Message};
    if (!SettingsFolderReady(location)) return {SettingsFileSave::FolderGone, {}};
    const bool exists = FileExists(path);
    const auto old = exists ? ReadWholeFile(path) : std::optional<std::string>("");
    if (!old) return {SettingsFileSave::Failed, RefusedWrite(path).Message};
    if (const auto error = WriteFileAtomically(path, newBytes(*old)))
        return {SettingsFileSave::Failed, error->Message};
    return {};
}

}  // namespace korvalen::platform
