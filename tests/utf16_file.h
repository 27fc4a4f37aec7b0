#pragma once

#include <string>
#include <string_view>

namespace korvalen::test {

// A Settings.ini as Notepad saves "Unicode": the mark FF FE, then the text's
// UTF-16 code units, low byte first.
inline std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xff\xfe";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace korvalen::test
