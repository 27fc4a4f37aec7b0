#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korvalen::test {

// Root may read and write any file: as root, what the program does is done
// with the rights of an ordinary user, as the program's users have them.
class OrdinaryUser {
public:
    static constexpr uid_t Uid = 65534;  // nobody, as root's tests take it

    OrdinaryUser() : wasRoot_(geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(Uid), 0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    ~OrdinaryUser() {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool wasRoot_;
};

}  // namespace korvalen::test
