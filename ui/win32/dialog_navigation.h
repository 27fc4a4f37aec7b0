#pragma once

#include <windows.h>

namespace korvalen::ui::win32 {

// What a dialog does for its keyboard user, for a main window that is not
// a dialog: Enter on a focused push button presses it, WM_NEXTDLGCTL moves
// the focus, and the focus comes back to the control that had it when the
// window is active again.
class DialogNavigation {
public:
    // Enter on a focused push button of window presses it; true when it did.
    static bool PressFocusedButton(HWND window, const MSG& message);
    // WM_NEXTDLGCTL, which the dialog navigation sends to move the focus.
    static void NextControl(HWND window, WPARAM wParam, LPARAM lParam);
    // WM_ACTIVATE; true when it gave the focus back, and the message is done.
    bool OnActivate(HWND window, WPARAM wParam);

private:
    HWND focusWhenInactive_ = nullptr;
};

}  // namespace korvalen::ui::win32
