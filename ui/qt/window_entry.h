#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace korvalen::ui::qt {

// What a start of the window may be given in place of the program's own, so
// that the start-up benchmark times the program's own start.
struct WindowStart {
    std::optional<std::string> ProgramDir;         // else the program file's folder
    std::function<void(QWidget& window)> Showing;  // told just before the window shows
};

// The window program: the main window, from the application's start to its
// close, which saves the settings; the exit code.
int RunWindow(int argc, char** argv, const WindowStart& start = {});

}  // namespace korvalen::ui::qt
