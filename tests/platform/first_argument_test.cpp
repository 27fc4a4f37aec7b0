/*
 * Table test of FirstArgument, which takes a whole Windows command line, skips the program name,
 * quoted or not, and returns the first argument alone.
 */
#include "platform/first_argument.h"

#include <gtest/gtest.h>

namespace korvalen::platform {
namespace {

TEST(FirstArgument, SplitsByTheProgramsOwnRule) {
    // The rows pin the splitting rule: characters 0x01 to 0x20 separate and 0x21 does not; quotes
    // group blanks and are dropped, an unclosed quote runs to the end, and, unlike the C runtime's
    // argv, an empty quoted argument is skipped and a backslash never escapes a quote.
    const struct {
        const char* name;
        std::wstring_view commandLine;
        std::wstring_view first;
    } rows[] = {
        {"plain", L"korvalen.exe A", L"A"},
        {"no argument", L"korvalen.exe", L""},
        {"empty command line", L"", L""},
        {"further arguments", L"korvalen.exe A B C", L"A"},
        {"quoted program path with blanks", L"\"C:\\Program Files\\Korvalen\\korvalen.exe\" A", L"A"},
        {"runs of blanks, tabs and control characters", L"  k.exe \t\x01\x1f A\x20\x05", L"A"},
        {"character 0x21 is no separator", L"k.exe !A", L"!A"},
        {"quoted run keeps its blanks", L"k.exe \"A B\" C", L"A B"},
        {"quotes are dropped", L"k.exe \"A\"", L"A"},
        {"quotes inside an argument", L"k.exe x\"y z\"w", L"xy zw"},
        {"empty quotes at the end of an argument", L"k.exe A\"\"", L"A"},
        // Where the C runtime's argv differs: it keeps "" as an argument...
        {"empty quoted argument is skipped", L"k.exe \"\" A", L"A"},
        {"several empty quoted arguments", L"k.exe \"\"  \"\"\t\"\" A", L"A"},
        {"only an empty quoted argument", L"k.exe \"\"", L""},
        // ...and reads a backslash before a quote as an escape.
        {"backslash is an ordinary character", L"k.exe \\\"A\"", L"\\A"},
        {"trailing backslashes stay", L"k.exe \"A\\\\\" B", L"A\\\\"},
        {"unclosed quote runs to the end", L"k.exe \"A B", L"A B"},
        {"program name glued to a quote", L"\"k.exe\"x A", L"A"},
        {"lower-case a is kept as it is", L"k.exe a", L"a"},
        {"non-Latin text", L"k.exe \x0410\x0411", L"\x0410\x0411"},
    };
    for (const auto& row : rows) {
        // The row name is printed on failure, since one loop covers every case.
        EXPECT_EQ(FirstArgument(row.commandLine), row.first) << row.name;
    }
}

}  // namespace
}  // namespace korvalen::platform
