#pragma once

#include <windows.h>

#include <string_view>

namespace korvalen::ui::win32 {

// Replaces the clipboard's contents with the line as 8-bit text in code page
// 1251 (CF_TEXT), marked Russian (CF_LOCALE) so that Windows converts it to
// the right Cyrillic letters for programs that read Unicode text, whatever the
// system's language. False when the clipboard cannot be opened or filled.
bool PutOnClipboard(HWND owner, std::string_view utf8Line);

}  // namespace korvalen::ui::win32
