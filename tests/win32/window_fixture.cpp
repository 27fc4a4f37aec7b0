/*
 * Test support for the Win32 main window. ProgramFolder is a private temporary program folder
 * whose UTF-8 paths are widened before each file call. Messages records each message box through
 * the message observer for as long as it lives. Pump drains the thread's queue through the form's
 * own dispatch step. WindowFixture writes the settings, builds and shows the form over the folder
 * with seed 7 and a clipboard hook that records lines in copied, then pumps once so the window has
 * handled its start-up messages before a test acts.
 */
#include "window_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/win32/text.h"

namespace korvalen::ui::win32::test {

// path_ is initialised from folder_, so folder_ must stay declared before path_ in the class.
ProgramFolder::ProgramFolder() : folder_("korvalen-window-"), path_(folder_.Dir()) {}

void ProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream file(std::filesystem::path(Wide(path_ + relative)), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFolder::Read(const std::string& relative) const {
    std::ifstream file(std::filesystem::path(Wide(path_ + relative)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void ProgramFolder::MakeFolder(const std::string& relative) const {
    CreateDirectoryW(Wide(path_ + relative).c_str(), nullptr);
}

Messages::Messages() {
    // The observer is set here and cleared in the destructor, so only the most recently made
    // Messages records anything; a later one replaces it.
    SetMessageObserver([this](const ShownMessage& message) { Shown.push_back(message); });
}
Messages::~Messages() {
    SetMessageObserver(nullptr);
}

void Pump(TForm1& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT ends the pump and leaves any messages behind it in the queue.
        if (message.message == WM_QUIT) break;
        DispatchWindowMessage(form, message);
    }
}

WindowFixture::WindowFixture(const std::string& settings) {
    // An empty settings string writes no Settings.ini, so the window starts without one.
    if (!settings.empty()) folder.Write("Settings.ini", settings);
    WindowEnvironment environment;
    environment.ProgramDir = folder.Path();
    environment.Seed = 7;
    // Returning false when clipboardWorks is off lets a test see the window's reaction to a
    // clipboard failure, and nothing is recorded in copied.
    environment.PutOnClipboard = [this](HWND, std::string_view line) {
        if (!clipboardWorks) return false;
        copied.emplace_back(line);
        return true;
    };
    form = std::make_unique<TForm1>(std::move(environment));
    form->Show();
    Pump(*form);
}

WindowFixture::~WindowFixture() {
    // The form goes first, while folder and messages still exist, and the queue is then emptied so
    // no message the window left behind reaches the next test.
    form.reset();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace korvalen::ui::win32::test
