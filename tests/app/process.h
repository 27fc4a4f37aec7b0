#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/temporary_folder.h"

namespace korvalen::test {

// What the program's standard output is connected to. DevFull exists only on
// POSIX, Handle10001 (the handle value 0x10001, taken for none) only on
// Windows.
enum class Output { Pipe, Closed, DevFull, ReaderGone, ReadOnly, Handle10001 };

// The outputs this system can give a program, other than a working pipe.
std::vector<Output> FailingOutputs();

struct ProcessResult {
    bool Exited = false;  // false: ended by a signal
    int ExitCode = -1;
    int Signal = 0;
    std::string Out;
    std::string Err;
};

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         Output output = Output::Pipe, const std::string& workingDir = "/");

#ifdef _WIN32
// Runs the program with this text after its quoted path on the command line,
// unsplit, to check how the program itself splits it.
ProcessResult RunWithCommandLine(const std::string& program, const std::wstring& arguments);
#endif

// A fresh folder holding a copy of the built program, as an installed
// portable folder would; removed with the object.
class PortableFolder {
public:
    PortableFolder();

    const std::string& Dir() const { return dir_; }  // UTF-8, ends in a separator
    std::string Program() const;                     // the copy of the program in the folder
    std::filesystem::path Path(const std::string& name) const;
    std::string WindowProgram() const;  // where korvalen looks for its window program
    void WriteSettings(const std::string& bytes) const;

private:
    TemporaryFolder folder_;
    std::string dir_;
};

}  // namespace korvalen::test
