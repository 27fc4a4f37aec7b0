#pragma once

#include <windows.h>

namespace korvalen::ui::win32 {

// A tooltip window for owner's hints, with every hint's timings and width.
HWND CreateHintWindow(HWND owner);

// A hint for one of owner's child windows; text is kept by the tooltip, or
// LPSTR_TEXTCALLBACKW to be asked for as it shows.
void AddWindowHint(HWND hints, HWND owner, HWND control, const wchar_t* text);
// A hint for a place on owner's own surface, asked for as it shows.
void AddPlaceHint(HWND hints, HWND owner, UINT_PTR id, RECT place);

}  // namespace korvalen::ui::win32
