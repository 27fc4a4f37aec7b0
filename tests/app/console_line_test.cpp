#include "app/console_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/catalogue.h"
#include "core/cp1251.h"
#include "process.h"
#include "tests/utf16_file.h"

namespace korvalen {
namespace {

using test::Output;
using test::PortableFolder;
using test::RunProgram;

TEST(WantsConsoleLine, OnlyAnExactCapitalA) {
    const struct {
        std::vector<const char*> argv;
        bool console;
    } rows[] = {
        {{"korvalen", "A"}, true},       {{"korvalen", "A", "B", "--x"}, true},
        {{"korvalen"}, false},           {{"korvalen", "a"}, false},
        {{"korvalen", "AA"}, false},     {{"korvalen", " A"}, false},
        {{"korvalen", "A "}, false},     {{"korvalen", ""}, false},
        {{"korvalen", "B", "A"}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WantsConsoleLine(static_cast<int>(row.argv.size()), row.argv.data()), row.console)
            << (row.argv.size() > 1 ? row.argv[1] : "(none)");
    }
}

bool IsModel(const std::string& name) {
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        if (ModelName(model) == name) return true;
    }
    return false;
}

// Splits a printed line into its numbers and the identifier at the end.
struct Line {
    std::string prefix;  // everything before the numbers
    std::vector<int> numbers;
    std::string model;
};

Line Parse(const std::string& text, const std::string& prefix) {
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    std::istringstream rest(text.substr(prefix.size()));
    Line line{prefix, {}, {}};
    std::string word;
    std::vector<std::string> words;
    while (rest >> word) words.push_back(word);
    if (words.empty()) return line;
    line.model = words.back();
    words.pop_back();
    for (const auto& number : words) line.numbers.push_back(std::stoi(number));
    return line;
}

using korvalen::test::Utf16File;

TEST(ConsoleLine, LinesBySettings) {
    const struct {
        std::string name;
        std::optional<std::string> settings;
        std::string prefix;  // the template part as printed, cp1251
        bool remapShown;
        std::optional<int> angle;  // nothing: no angle printed
    } rows[] = {
        {"no settings file", std::nullopt, "", true, 0},
        {"both flags set", "[String]\r\nString=\r\nAngEmpty=1\r\nRemEmpty=1\r\n", "", false, std::nullopt},
        {"template ending in a blank", "[Model]\r\nAngle=90\r\n[String]\r\nString=\"abc \"\r\n", "abc ", true,
         90},
        {"cyrillic template", "[String]\r\nString=\xcc\xee\xe9\r\nRemEmpty=1\r\n", "\xcc\xee\xe9 ", false, 0},
        {"window keys ignored", "[Model]\r\nLastModel=11\r\nRemap=37\r\nAngle=400\r\n", "", true, 0},
        {"garbage", std::string(300, '\xff') + "\r\n=\r\n[[[\r\n\x00", "", true, 0},
        // The template ends at its NUL, so none reaches the line.
        {"nul in the template", std::string("[String]\r\nString=ok\0tail\r\nRemEmpty=1\r\n", 38), "ok ",
         false, 0},
        // Notepad's "Unicode": UTF-16LE after its mark; ä is not in code page 1251.
        {"utf-16 file", Utf16File(u"[String]\r\nString=Мойä\r\nRemEmpty=1"), "\xcc\xee\xe9? ", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PortableFolder folder;
        if (row.settings) folder.WriteSettings(*row.settings);
        const auto result = RunProgram(folder.Program(), {"A"});
        ASSERT_TRUE(result.Exited);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(result.Out.find_first_of("\r\n"), std::string::npos) << "no line terminator";
        EXPECT_EQ(result.Out.find("  ", row.prefix.size()), std::string::npos) << result.Out;
        const Line line = Parse(result.Out, row.prefix);
        EXPECT_TRUE(IsModel(line.model)) << result.Out;
        ASSERT_EQ(line.numbers.size(), std::size_t{row.remapShown} + std::size_t{row.angle.has_value()})
            << result.Out;
        if (row.remapShown) {
            EXPECT_GE(line.numbers.front(), 0);
            EXPECT_LE(line.numbers.front(), 35);
        }
        if (row.angle) {
            EXPECT_EQ(line.numbers.back(), *row.angle);
        }
    }
}

TEST(ConsoleLine, FindsSettingsBesideTheProgramNotInTheWorkingFolder) {
    PortableFolder folder;
    folder.WriteSettings("[String]\r\nString=beside\r\nAngEmpty=1\r\nRemEmpty=1\r\n");
    PortableFolder elsewhere;
    elsewhere.WriteSettings("[String]\r\nString=decoy\r\n");
    const auto result = RunProgram(folder.Program(), {"A", "ignored"}, Output::Pipe, elsewhere.Dir());
    EXPECT_EQ(result.Out.substr(0, 7), "beside ");
}

TEST(ConsoleLine, FailuresAreSilentWithExitCodeZero) {
    for (Output output : test::FailingOutputs()) {
        SCOPED_TRACE(static_cast<int>(output));
        PortableFolder folder;
        const auto result = RunProgram(folder.Program(), {"A"}, output);
        EXPECT_TRUE(result.Exited) << "signal " << result.Signal;
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Err, "");
    }
}

// A FIFO would block the read for ever, and /dev/zero would fill the memory.
TEST(ConsoleLine, SettingsThatCannotBeReadGiveTheDefaults) {
    namespace fs = std::filesystem;
    const struct {
        std::string_view name;
        void (*make)(const fs::path& path);
    } rows[] = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }},
        // Not read at all: it might be any size. Sparse, so it costs no disk.
        {"over the size limit",
         [](const fs::path& path) {
             std::ofstream(path, std::ios::binary) << "[String]\r\nString=big\r\n";
             fs::resize_file(path, std::uint64_t{1} << 30);
         }},
#ifndef _WIN32
        {"fifo", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
#endif
    };
    for (const auto& row : rows) {
        PortableFolder folder;
        row.make(folder.Path("Settings.ini"));
        const auto result = RunProgram(folder.Program(), {"A"});
        EXPECT_EQ(result.ExitCode, 0) << row.name;
        EXPECT_TRUE(std::regex_match(result.Out, std::regex("([0-9]|[12][0-9]|3[0-5]) 0 [A-Z0-9]+")))
            << row.name << ": " << result.Out;
    }
}

#ifdef _WIN32
// Windows hands a program its command line unsplit; the program splits it by
// its own rule, not the C runtime's.
TEST(ConsoleLine, FirstArgumentFromTheRawCommandLine) {
    const struct {
        const char* name;
        std::wstring arguments;  // after the program's quoted path
        bool console;
    } rows[] = {
        {"plain", L" A", true},
        {"quoted", L" \"A\"", true},
        {"tab separated, more arguments", L"\tA\tB", true},
        {"empty quoted argument skipped", L" \"\" A", true},
        {"empty quotes glued on", L" A\"\"", true},
        {"backslash before a quote is a character", L" \\\"A\"", false},
        {"quoted blank belongs to the argument", L" \"A \"", false},
        {"lower-case", L" a", false},
        {"none", L"", false},
    };
    PortableFolder folder;
    folder.WriteSettings("[String]\r\nAngEmpty=1\r\nRemEmpty=1\r\n");
    for (const auto& row : rows) {
        const auto result = test::RunWithCommandLine(folder.Program(), row.arguments);
        EXPECT_EQ(result.ExitCode, 0) << row.name;
        EXPECT_EQ(IsModel(result.Out), row.console) << row.name << ": \"" << result.Out << '"';
    }
}
#endif

// Each run draws from a seed of its own: 30 runs of one fixed seed would give
// one model, of seeds that differ some 23 of the 64 (fewer than 10 has a
// chance below one in a billion).
TEST(ConsoleLine, RunsDrawDifferentModels) {
    PortableFolder folder;
    folder.WriteSettings("[String]\r\nAngEmpty=1\r\nRemEmpty=1\r\n");
    std::set<std::string> seen;
    for (int run = 0; run < 30; ++run) {
        const auto out = RunProgram(folder.Program(), {"A"}).Out;
        ASSERT_TRUE(IsModel(out)) << '"' << out << '"';
        seen.insert(out);
    }
    EXPECT_GE(seen.size(), std::size_t{10});
}

#ifndef _WIN32
// And the draw reaches every model, none left out at either end. Some 300
// runs: cheap here, a start of the static program; under Wine each costs tens
// of milliseconds, and the draw is the same code, so the Windows set runs the
// test above alone, for its own seed.
TEST(ConsoleLine, EveryModelAppearsOverRepeatedRuns) {
    PortableFolder folder;
    folder.WriteSettings("[String]\r\nAngEmpty=1\r\nRemEmpty=1\r\n");
    std::set<std::string> seen;
    for (int run = 0; run < 3000 && seen.size() < ModelCount; ++run) {
        const auto out = RunProgram(folder.Program(), {"A"}).Out;
        ASSERT_TRUE(IsModel(out)) << '"' << out << '"';
        seen.insert(out);
    }
    EXPECT_EQ(seen.size(), std::size_t{ModelCount});
}
#endif

}  // namespace
}  // namespace korvalen
