#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace korvalen::ui::win32 {

// One modal box with an OK button, owned by owner; icon is MB_ICON* or 0.
void ShowMessage(HWND owner, std::string_view text, std::string_view caption, unsigned icon);

// A platform error raised inside a handler: its message, the error icon and
// the program file's name as caption; the program goes on.
void ShowErrorBox(HWND owner, std::string_view message);

// Tests see every box here instead of a window, so none can hang them.
struct ShownMessage {
    HWND Owner;
    std::string Text;
    std::string Caption;
    unsigned Icon;
};
using MessageObserver = std::function<void(const ShownMessage&)>;
void SetMessageObserver(MessageObserver observer);

}  // namespace korvalen::ui::win32
