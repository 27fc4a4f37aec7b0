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

// Whether the group gid, by the password file's and the group file's texts,
// holds the user uid alone (as the group Debian makes for each user does): no
// other account has it as its primary group and its member list names no one
// else. A group the group file does not list counts as shared.
bool GroupIsTheUsersAlone(std::string_view passwords, std::string_view groups, uid_t uid, gid_t gid);

}  // namespace korvalen::platform
