/*
 * Checks the two capped readers on files in a temporary folder, with a table of rows run in a loop
 * for each. ReadFileUpTo gives a whole file or nothing. ReadFileStart gives the first bytes and
 * the file's whole size. Both report TooLarge past the cap, and Failed for a folder or a name that
 * is not there.
 */
#include "platform/capped_read.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/temporary_folder.h"

namespace korvalen::platform {
namespace {

using test::TemporaryFolder;

TEST(ReadFileUpTo, ReadsWholeFilesUpToTheLimitOnly) {
    TemporaryFolder folder;
    folder.Write("empty", "");
    // The literal is split so that "\x1A" does not swallow the 'c' as a hex digit. The length 8 is
    // passed because the embedded NUL would otherwise end the string at 6 bytes: a, CR, LF, b, ^Z,
    // c.
    folder.Write("small", std::string("a\r\nb\x1A"
                                      "c\0d",
                                      8));  // text-mode traps: CR LF, ^Z, NUL
    // 1000 and 1001 bytes sit on each side of the limit of 1000 passed below, so exactly the limit
    // is still read.
    folder.Write("at limit", std::string(1000, 'x'));
    folder.Write("over limit", std::string(1001, 'x'));
    folder.MakeFolder("folder");
    const struct {
        std::string name;
        CappedRead::Status outcome;
        std::string bytes;
    } rows[] = {
        {"empty", CappedRead::Read, ""},
        {"small", CappedRead::Read,
         std::string("a\r\nb\x1A"
                     "c\0d",
                     8)},
        {"at limit", CappedRead::Read, std::string(1000, 'x')},
        {"over limit", CappedRead::TooLarge, ""},
        {"folder", CappedRead::Failed, ""},
        {"absent", CappedRead::Failed, ""},
    };
    for (const auto& row : rows) {
        const CappedRead read = ReadFileUpTo(folder.Dir() + row.name, 1000);
        EXPECT_EQ(read.Outcome, row.outcome) << row.name;
        EXPECT_EQ(read.Bytes.View(), row.bytes) << row.name;
    }
}

TEST(ReadFileStart, ReadsTheFirstBytesAndGivesTheWholeSize) {
    TemporaryFolder folder;
    folder.Write("short", "abc");
    folder.Write("long", std::string(600, 'x') + "tail");
    folder.Write("over limit", std::string(1001, 'x'));
    folder.MakeFolder("folder");
    const struct {
        std::string name;
        CappedRead::Status outcome;
        std::string bytes;
        std::uint64_t size;
    } rows[] = {
        {"short", CappedRead::Read, "abc", 3},       {"long", CappedRead::Read, std::string(100, 'x'), 604},
        {"over limit", CappedRead::TooLarge, "", 0}, {"folder", CappedRead::Failed, "", 0},
        {"absent", CappedRead::Failed, "", 0},
    };
    for (const auto& row : rows) {
        // 100 is how many bytes to return; 1000 caps the whole file's size.
        const CappedRead read = ReadFileStart(folder.Dir() + row.name, 100, 1000);
        EXPECT_EQ(read.Outcome, row.outcome) << row.name;
        EXPECT_EQ(read.Bytes.View(), row.bytes) << row.name;
        EXPECT_EQ(read.Size, row.size) << row.name;
    }
}

}  // namespace
}  // namespace korvalen::platform
