/*
 * Runs korvalen from a throwaway portable folder whose window-program place holds a chosen file,
 * and checks the exit status, standard output and standard error that come back. With the
 * reporting program in that place, its printed argv, folder and parent id show what the window
 * program was started with, and Report builds that text for comparison. With a missing, broken or
 * unloadable file there, korvalen must fail with a single line on standard error naming the window
 * program's path, and print nothing on standard output.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "process.h"

namespace korvalen {
namespace {

namespace fs = std::filesystem;
using test::PortableFolder;
using test::RunProgram;

// What the reporting window program prints when started by korvalen from
// the folder with these arguments.
std::string Report(const std::string& argv0, const std::vector<std::string>& args, const std::string& dir) {
    // argv[0] is expected to be the path korvalen itself was run by (the link, in the link test),
    // not the window program's path.
    std::string report = "argv[0]=" + argv0 + "\n";
    // The given arguments follow in order from argv[1], empty and spaced ones unchanged: {"a",
    // "two words"} gives the lines argv[1]=a and argv[2]=two words.
    for (std::size_t i = 0; i < args.size(); ++i)
        report += "argv[" + std::to_string(i + 1) + "]=" + args[i] + "\n";
    return report + "dir=" + dir + "\nparent=" + std::to_string(getpid()) + "\n";
}

TEST(WindowStart, HandsItsProcessToTheWindowProgram) {
    const struct {
        std::string name;
        std::vector<std::string> args;
        int exitCode;
    } rows[] = {
        {"no arguments", {}, 0},
        {"arguments exactly as given", {"a", "two words", "", "A"}, 0},
        {"the window's exit code", {"exit=7"}, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PortableFolder folder;
        fs::copy_file(KORVALEN_REPORTING_WINDOW, folder.WindowProgram());
        const auto result = RunProgram(folder.Program(), row.args);
        // A death by signal leaves ExitCode meaningless, so the row stops there.
        ASSERT_TRUE(result.Exited) << "signal " << result.Signal;
        // For the "exit=7" row the reporting program returns 7, which must reach the test as
        // korvalen's own exit code.
        EXPECT_EQ(result.ExitCode, row.exitCode);
        EXPECT_EQ(result.Err, "");
        // The parent is this test, not a korvalen waiting for a child.
        EXPECT_EQ(result.Out, Report(folder.Program(), row.args, folder.Dir()));
    }
}

// The link lives in another portable folder and is named kv; the reported folder must be the link
// target's folder, while argv[0] stays the link path.
TEST(WindowStart, StartedThroughALinkFindsTheProgramsFolder) {
    PortableFolder folder;
    fs::copy_file(KORVALEN_REPORTING_WINDOW, folder.WindowProgram());
    PortableFolder elsewhere;
    const std::string link = elsewhere.Dir() + "kv";
    fs::create_symlink(folder.Program(), link);
    const auto result = RunProgram(link, {});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, Report(link, {}, folder.Dir()));
}

// "A" as the only argument must not start the window program, so no argv line may appear, although
// "A" among other arguments in the first test still reaches it.
TEST(WindowStart, ConsoleModeNeverStartsIt) {
    PortableFolder folder;
    fs::copy_file(KORVALEN_REPORTING_WINDOW, folder.WindowProgram());
    const auto result = RunProgram(folder.Program(), {"A"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out.find("argv"), std::string::npos) << result.Out;
}

TEST(WindowStart, AMissingOrBrokenWindowProgramGivesOneLineAndAFailure) {
    enum class Make { Nothing, Copy, Text, Folder, CutShort };
    const struct {
        std::string name;
        Make make;
        std::string source;  // for Copy: the file; for Text: its bytes; for CutShort: its size
        fs::perms perms;
        std::string expected;  // the line's end; the path comes before it
    } rows[] = {
        {"missing", Make::Nothing, "", fs::perms::none, ": No such file or directory"},
        {"not executable", Make::Copy, KORVALEN_REPORTING_WINDOW,
         fs::perms::owner_read | fs::perms::owner_write, ": Permission denied"},
        {"not a program", Make::Text, "garbage\n", fs::perms::owner_all, ": Exec format error"},
        {"empty", Make::Text, "", fs::perms::owner_all, ": Exec format error"},
        {"a folder", Make::Folder, "", fs::perms::owner_all, ": Permission denied"},
        {"cut short after its headers", Make::CutShort, "4096", fs::perms::owner_all,
         ": the file is incomplete"},
        {"cut short in its headers", Make::CutShort, "100", fs::perms::owner_all, ": the file is incomplete"},
        {"a script whose interpreter is missing", Make::Text, "#!/nonexistent/sh\n", fs::perms::owner_all,
         ": No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PortableFolder folder;
        switch (row.make) {
            case Make::Nothing: break;
            case Make::Copy: fs::copy_file(row.source, folder.WindowProgram()); break;
            // The bytes go in as given, so the "empty" row leaves a zero-length file.
            case Make::Text: std::ofstream(folder.WindowProgram(), std::ios::binary) << row.source; break;
            case Make::Folder: fs::create_directory(folder.WindowProgram()); break;
            case Make::CutShort:
                fs::copy_file(KORVALEN_REPORTING_WINDOW, folder.WindowProgram());
                // Keeps only the first 4096 or 100 bytes of a real program, so the file starts as
                // one but ends early.
                fs::resize_file(folder.WindowProgram(), std::stoul(row.source));
                break;
        }
        // Permissions are set only on something that exists; the folder row keeps owner_all yet
        // still expects Permission denied.
        if (row.make != Make::Nothing) fs::permissions(folder.WindowProgram(), row.perms);
        const auto result = RunProgram(folder.Program(), {});
        ASSERT_TRUE(result.Exited) << "signal " << result.Signal;
        EXPECT_NE(result.ExitCode, 0);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "korvalen: cannot start the window program " + folder.WindowProgram() +
                                  row.expected + "\n");
    }
}

// Only that standard error holds exactly one line and names the missing library is checked, not
// its full wording.
TEST(WindowStart, AWindowProgramItsLoaderCannotStartGivesOneLineAndAFailure) {
    PortableFolder folder;
    fs::copy_file(KORVALEN_UNLOADABLE_WINDOW, folder.WindowProgram());
    const auto result = RunProgram(folder.Program(), {});
    ASSERT_TRUE(result.Exited) << "signal " << result.Signal;
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    EXPECT_NE(result.Err.find("libkorvalen_absent.so"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace korvalen
