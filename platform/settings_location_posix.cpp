#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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
    // Every folder on the way, from the top; those that exist refuse
    // harmlessly. Settings are the user's own business: a folder made here
    // is theirs alone.
    for (auto slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    mkdir(folder.c_str(), 0700);
    return DirectoryExists(folder);
}

}  // namespace korvalen::platform
