/*
 * Walks relative one '/'-separated part at a time, skipping empty and "." parts, appending names
 * to the folder and cutting its last folder for each "..", without touching the file system.
 */
#include "platform/program_path.h"

namespace korvalen::platform {

std::string ResolveFolder(const std::string& programDir, std::string_view relative) {
    std::string dir = programDir;
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        // A ".." at "/" is dropped, so "/" with "../x" gives "/x/".
        if (part == ".." && dir.size() > 1) {
            // "/usr/bin/" less its last folder is "/usr/".
            const auto previous = dir.rfind('/', dir.size() - 2);
            if (previous != std::string::npos) dir.resize(previous + 1);
        } else if (part != "..") {
            dir.append(part).push_back('/');
        }
    }
    return dir;
}

}  // namespace korvalen::platform
