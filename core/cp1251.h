#pragma once

#include <string>
#include <string_view>

namespace korvalen {

// Text is UTF-8 inside the program; code page 1251 is how it is stored in
// Settings.ini and written to standard output. Every byte 0x00..0xFF has its
// own code point (0x98, unassigned in the code page, maps to U+0098), so bytes
// read from a file survive the way in and out unchanged.
std::string Cp1251ToUtf8(std::string_view bytes);

// A character the code page cannot hold, and any malformed UTF-8, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// The UTF-8 text as the code page keeps it: what it cannot hold becomes '?'.
// Applied where text is typed, so what is copied now is what is read back later.
std::string FitToCp1251(std::string_view utf8);

// The same code page against UTF-16 code units, for Settings.ini files kept
// in UTF-16. Each unit stands alone, as in Windows' own conversion: one the
// code page cannot hold, a half of a surrogate pair included, becomes '?'.
std::u16string Cp1251ToUtf16(std::string_view bytes);
std::string Utf16ToCp1251(std::u16string_view units);

}  // namespace korvalen
