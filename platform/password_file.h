#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace korvalen::platform {

// The home folder that a password file's lines (name:password:uid:gid:
// comment:home:shell) give the user uid; nothing when none does, or when it
// is not an absolute path. The first line of the user counts, as it does for
// the system's own look-up.
std::optional<std::string> HomeInPasswordText(std::string_view text, uid_t uid);

}  // namespace korvalen::platform
