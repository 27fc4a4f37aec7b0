#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/settings_location.h"

namespace korvalen::platform {

// Settings.ini as a run reads it, with where that run's save would go.
struct SettingsFileRead {
    SettingsLocation Location;
    ProfileFile File;
};

enum class SettingsUse {
    // The window: the location is decided whole, since the save goes there.
    ReadAndSave,
    // The console line: only the file the window would read, found without
    // asking anything of the folder (on Windows that is a file made and
    // removed). Location holds ReadPath alone.
    ReadOnly,
};

// The one place a run finds and reads its settings file.
SettingsFileRead ReadSettingsFile(const std::string& filesDir, SettingsUse use);

struct SettingsFileSave {
    enum Status {
        Saved,
        FolderGone,  // the program's own folder is not there any more
        Failed,      // Error says what the user is told
    };
    Status Outcome = Saved;
    std::string Error;
};

// Replaces the file at location.WritePath with newBytes(the bytes it holds
// now, or none for a new file), crash-safe. A file that is there but cannot
// be read is not written at all: the new text would lose its other sections.
SettingsFileSave SaveSettingsFile(const SettingsLocation& location,
                                  const std::function<std::string(std::string_view oldBytes)>& newBytes);

}  // namespace korvalen::platform
