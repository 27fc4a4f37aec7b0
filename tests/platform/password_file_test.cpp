/*
 * Tests two parsers of Unix account text that take file contents as strings. HomeInPasswordText
 * finds the home folder of a uid in passwd-format lines. GroupIsTheUsersAlone decides from passwd
 * and group text whether a gid belongs to one user only.
 */
#include "platform/password_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvalen::platform {
namespace {

TEST(PasswordFile, HomeOfTheAccount) {
    const std::string text =
        "root:x:0:0:root:/root:/bin/bash\n"
        "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
        "broken line\n"
        "short:x:7:7\n"
        "u:x:1000:1000:Юзер,,,:/home/u:/bin/bash\n"
        "again:x:1000:1000::/home/again:/bin/sh\n"
        "relative:x:1001:1001::home/r:/bin/sh\n"
        "empty:x:1002:1002:::/bin/sh\n"
        "noshell:x:1003:1003::/srv/n\n"
        "notanumber:x:10x4:1004::/srv/x:/bin/sh\n"
        "last:x:1005:1005::/srv/last:/bin/sh";  // no newline at the end
    // The first line wins for a repeated uid (1000 gives /home/u, not /home/again). A relative or
    // empty home, a uid field like 10x4, a line with too few fields and an unknown uid give
    // nothing. A line lacking only the shell still counts, and so does a last line without a
    // newline.
    const struct {
        uid_t uid;
        std::optional<std::string> expected;
    } rows[] = {
        {0, "/root"},         {1, "/usr/sbin"},     {1000, "/home/u"},  // the first line of the user
        {1001, std::nullopt}, {1002, std::nullopt}, {1003, "/srv/n"},    {10, std::nullopt},
        {1004, std::nullopt}, {7, std::nullopt},    {1005, "/srv/last"}, {4242, std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(HomeInPasswordText(text, row.uid), row.expected) << row.uid;
}

// A folder its group may write is private only where that group is the
// user's alone.
TEST(PasswordFile, GroupOfTheUserAlone) {
    const std::string passwords =
        "root:x:0:0:root:/root:/bin/bash\n"
        "u:x:1000:1000::/home/u:/bin/bash\n"
        "v:x:1001:100::/home/v:/bin/bash\n"
        "w:x:1002:100::/home/w:/bin/bash\n"
        "x:x:1003:1003::/home/x:/bin/bash\n"
        "y:x:1004:1004::/home/y:/bin/bash";
    const std::string groups =
        "root:x:0:\n"
        "users:x:100:\n"
        "u:x:1000:\n"
        "x:x:1003:x,y\n"
        "y:x:1004:y";
    // True needs the account and the group to be present, no other account sharing the gid as
    // primary group, and no listed member but the user. So 1001 fails because 1002 also has group
    // 100, and 1003 fails because its group lists y.
    const struct {
        const char* name;
        uid_t uid;
        gid_t gid;
        bool expected;
    } rows[] = {
        {"the group made for the user", 1000, 1000, true},
        {"root's group", 0, 0, true},
        {"a group that is others' primary group too", 1001, 100, false},
        {"a group that lists another member", 1003, 1003, false},
        {"a group that lists only the user", 1004, 1004, true},
        {"a group the group file lacks", 1000, 1010, false},
        {"an account the password file lacks", 4242, 1000, false},
    };
    // The row name is printed on failure, since one loop covers every case.
    for (const auto& row : rows)
        EXPECT_EQ(GroupIsTheUsersAlone(passwords, groups, row.uid, row.gid), row.expected) << row.name;
}

}  // namespace
}  // namespace korvalen::platform
