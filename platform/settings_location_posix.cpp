#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/checked_folder.h"
#include "platform/files.h"
#include "platform/password_file.h"
#include "platform/settings_location.h"

namespace korvalen::platform {

std::optional<std::string> UserSettingsFolder() {
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory
    // rules say: it would move with the current directory.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/korvalen/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/korvalen/";
    // Started without HOME (env -i, some service wrappers and sudo set-ups):
    // the home of the account. Read from the local password file, where
    // root and the service accounts that run so are: the C library's look-up
    // would load its modules into the static console line.
    const auto passwords = ReadWholeFile("/etc/passwd");
    if (!passwords) return std::nullopt;
    const auto own = HomeInPasswordText(*passwords, geteuid());
    // Service accounts name /nonexistent, which is to stay so.
    if (!own || !DirectoryExists(*own)) return std::nullopt;
    return *own + (own->ends_with('/') ? "" : "/") + ".config/korvalen/";
}

bool MakeFolders(const std::string& folder) {
    // Settings are the user's own business: a folder made here is theirs
    // alone, made only in a folder that is theirs alone.
    return OpenCheckedFolder(folder, FolderMaking::Make).Fd.Valid();
}

}  // namespace korvalen::platform
