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

}  // namespace
}  // namespace korvalen::platform
