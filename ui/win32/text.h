#pragma once

#include <string>
#include <string_view>

namespace korvalen::ui::win32 {

// The program keeps text as UTF-8; the Windows API takes UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace korvalen::ui::win32
