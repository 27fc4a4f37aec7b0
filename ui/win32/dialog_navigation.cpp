/*
 * Gives a plain window a dialog's keyboard behaviour through static helpers and one remembered
 * focus.
 */
#include "ui/win32/dialog_navigation.h"

namespace korvalen::ui::win32 {
namespace {

bool IsPushButton(HWND window) {
    wchar_t name[16] = {};
    // Window classes compare case-insensitively, and only a Button of either push style counts, so
    // check boxes and radio buttons are left out.
    if (!GetClassNameW(window, name, 16) || lstrcmpiW(name, L"Button") != 0) return false;
    const auto type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

bool DialogNavigation::PressFocusedButton(HWND window, const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !window) return false;
    HWND focus = GetFocus();
    if (!focus || !IsChild(window, focus) || !IsPushButton(focus)) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

void DialogNavigation::NextControl(HWND window, WPARAM wParam, LPARAM lParam) {
    // A nonzero LOWORD(lParam) means wParam is the control to focus; otherwise a nonzero wParam
    // moves backwards in tab order.
    HWND next =
        LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    if (!next) return;
    SetFocus(next);
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
}

bool DialogNavigation::OnActivate(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) focusWhenInactive_ = focus;
        return false;
    }
    // A nonzero HIWORD means the window is minimised, and then the focus is not given back.
    if (focusWhenInactive_ && IsWindow(focusWhenInactive_) && !HIWORD(wParam)) {
        SetFocus(focusWhenInactive_);
        return true;
    }
    return false;
}

}  // namespace korvalen::ui::win32
