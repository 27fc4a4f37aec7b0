#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/settings_file.h"

namespace korvalen::ui {

// What a start read of Settings.ini, with the paths the window's messages name.
struct SettingsLoad {
    platform::ProfileFile File;
    std::string ReadPath;   // the file this start read
    std::string WritePath;  // the file a save replaces
};

using SettingsSave = platform::SettingsFileSave;

// Where the window's settings come from and go to: the files on disk for the
// program, something in memory for its tests.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Once, at the start; the save goes where this decided.
    virtual SettingsLoad Load(const std::string& programDir) = 0;
    // newBytes turns the file's bytes as they are now into the ones to keep.
    virtual SettingsSave Save(const std::function<std::string(std::string_view oldBytes)>& newBytes) = 0;
};

// Settings.ini where the platform's settings location says.
class PlatformSettingsStore final : public SettingsStore {
public:
    SettingsLoad Load(const std::string& programDir) override;
    SettingsSave Save(const std::function<std::string(std::string_view oldBytes)>& newBytes) override;

private:
    platform::SettingsLocation location_;
};

}  // namespace korvalen::ui
