#pragma once

#include <string>
#include <vector>

namespace korvalen::test {

// What the program's standard output is connected to.
enum class Output { Pipe, Closed, DevFull, ReaderGone, ReadOnly };

struct ProcessResult {
    bool Exited = false;  // false: ended by a signal
    int ExitCode = -1;
    int Signal = 0;
    std::string Out;
    std::string Err;
};

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         Output output = Output::Pipe, const std::string& workingDir = "/");

// A fresh folder holding a copy of the built program, as an installed
// portable folder would; removed with the object.
class PortableFolder {
public:
    PortableFolder();
    ~PortableFolder();
    PortableFolder(const PortableFolder&) = delete;
    PortableFolder& operator=(const PortableFolder&) = delete;

    const std::string& Dir() const { return dir_; }  // ends in '/'
    std::string Program() const { return dir_ + "korvalen"; }
    std::string WindowProgram() const { return dir_ + KORVALEN_WINDOW_PROGRAM_NAME; }
    void WriteSettings(const std::string& bytes) const;

private:
    std::string dir_;
};

}  // namespace korvalen::test
