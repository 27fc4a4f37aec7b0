/*
 * Tests the naming of temporary files kept beside a settings file: the pattern built from the
 * file's name, and the check that tells the program's own temporary entries in a folder from every
 * other entry.
 */
#include "platform/temporary_name.h"

#include <gtest/gtest.h>

namespace korvalen::platform {
namespace {

TEST(TemporaryName, PatternHasSixPlacesToFill) {
    // The name gets a leading dot, the program's tag with six X places, and a lower-case .tmp
    // ending.
    EXPECT_EQ(TemporaryPattern("Settings.ini"), ".Settings.ini.korvalen-XXXXXX.tmp");
}

// Only a name of exactly this shape for exactly this file counts, so a cleanup sweep leaves the
// user's other files alone.
TEST(TemporaryName, OnlyTheProgramsOwnNamesAreRecognised) {
    const struct {
        std::string_view entry;
        bool own;
    } rows[] = {
        {".Settings.ini.korvalen-a1B2c3.tmp", true},
        {".Settings.ini.korvalen-ZZZZZZ.tmp", true},
        {"Settings.ini", false},
        {"Settings.ini.backup", false},  // six letters, like the old temporary names
        {"Settings.ini.a1B2c3", false},
        {".Settings.ini.korvalen-a1B2c.tmp", false},
        {".Settings.ini.korvalen-a1B2c34.tmp", false},
        {".Settings.ini.korvalen-a1B2c3.TMP", false},
        {".Settings.ini.korvalen-a1 2c3.tmp", false},
        {".Settings.ini.korvalen-a1.2c3.tmp", false},
        {".settings.ini.korvalen-a1B2c3.tmp", false},
        {".Other.ini.korvalen-a1B2c3.tmp", false},
        {"x.Settings.ini.korvalen-a1B2c3.tmp", false},
    };
    // The rows reject five or seven places, a space or a dot among them, an upper-case ending,
    // another case or file name, and anything before the dot; each failure names its entry.
    for (const auto& row : rows) EXPECT_EQ(IsOwnTemporary(row.entry, "Settings.ini"), row.own) << row.entry;
}

}  // namespace
}  // namespace korvalen::platform
