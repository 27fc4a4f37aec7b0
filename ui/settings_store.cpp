/*
 * Reads Settings.ini through the platform layer and returns its contents with the path it was read
 * from and the path a save replaces.
 */
#include "ui/settings_store.h"

namespace korvalen::ui {

SettingsLoad PlatformSettingsStore::Load(const std::string& programDir) {
    platform::SettingsFileRead read =
        platform::ReadSettingsFile(programDir, platform::SettingsUse::ReadAndSave);
    // Kept so that Save writes to the place this Load chose.
    location_ = read.Location;
    return {std::move(read.File), read.Location.ReadPath, read.Location.WritePath};
}

SettingsSave PlatformSettingsStore::Save(
    const std::function<std::string(std::string_view oldBytes)>& newBytes) {
    return platform::SaveSettingsFile(location_, newBytes);
}

}  // namespace korvalen::ui
