#include "ui/win32/text.h"

#include "platform/win32_windows.h"

namespace korvalen::ui::win32 {

// One conversion for the whole program, the platform layer's.
std::wstring Wide(std::string_view utf8) {
    return platform::win32::Widen(utf8);
}
std::string Utf8(std::wstring_view wide) {
    return platform::win32::Narrow(wide);
}

}  // namespace korvalen::ui::win32
