/*
 * Finds the program's folder by reading the /proc/self/exe link and cutting the path after its
 * last '/'.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <climits>

namespace korvalen::platform {

std::optional<std::string> ProgramDir() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // A length that fills the buffer may be cut short, so it fails rather than guess.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    path.resize(slash + 1);
    return path;
}

}  // namespace korvalen::platform
