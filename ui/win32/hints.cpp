#include "ui/win32/hints.h"

#include <commctrl.h>

#include "ui/window_layout.h"

namespace korvalen::ui::win32 {
namespace {

void AddTool(HWND hints, TTTOOLINFOW tool) {
    tool.cbSize = sizeof tool;
    tool.uFlags |= TTF_SUBCLASS;
    SendMessageW(hints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

HWND CreateHintWindow(HWND owner) {
    HWND hints = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hints) return nullptr;
    SendMessageW(hints, TTM_SETDELAYTIME, TTDT_INITIAL, HintTiming::WakeUpDelay);
    // The tooltip waits only its reshow delay (a fifth of the initial one by
    // default) when the pointer goes from one tool to another; the window's
    // surface is a tool, which the pointer nearly always crosses first.
    SendMessageW(hints, TTM_SETDELAYTIME, TTDT_RESHOW, HintTiming::ReshowDelay);
    SendMessageW(hints, TTM_SETDELAYTIME, TTDT_AUTOPOP, HintTiming::Duration);
    SendMessageW(hints, TTM_SETMAXTIPWIDTH, 0, HintTiming::MaxWidth);
    return hints;
}

void AddWindowHint(HWND hints, HWND owner, HWND control, const wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text);
    AddTool(hints, tool);
}

void AddPlaceHint(HWND hints, HWND owner, UINT_PTR id, RECT place) {
    TTTOOLINFOW tool{};
    tool.hwnd = owner;
    tool.uId = id;
    tool.rect = place;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    AddTool(hints, tool);
}

}  // namespace korvalen::ui::win32
