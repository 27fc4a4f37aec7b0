#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/temporary_folder.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_box.h"

namespace korvalen::ui::win32::test {

// A program folder of its own under the temporary folder, removed afterwards.
class ProgramFolder {
public:
    ProgramFolder();

    const std::string& Path() const { return path_; }  // UTF-8, ending in '\'
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;

private:
    korvalen::test::TemporaryFolder folder_;
    std::string path_;
};

// Collects message boxes instead of showing them.
class Messages {
public:
    Messages();
    ~Messages();
    std::vector<ShownMessage> Shown;
};

// Runs posted and sent messages until none is left, through the main
// window's own loop step.
void Pump(TForm1& form);

// A main window over a program folder, with a clipboard stand-in.
struct WindowFixture {
    explicit WindowFixture(const std::string& settings = "");
    ~WindowFixture();

    ProgramFolder folder;
    Messages messages;
    std::vector<std::string> copied;
    bool clipboardWorks = true;
    std::unique_ptr<TForm1> form;
};

}  // namespace korvalen::ui::win32::test
