#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvalen {

// Every number the program reads from text goes through this one reader, so a
// value means the same in the settings file, the template dialog and the angle
// box. Accepted: leading blanks (0x20 only), then either an optional sign and
// decimal digits that fit 32 bits, or, unsigned, "$", "x", "X", "0x" or "0X"
// and 1..8 hexadecimal digits taken as a 32-bit pattern. Nothing may follow.
std::optional<std::int32_t> ReadInteger(std::string_view text);

std::string WriteInteger(std::int32_t value);

}  // namespace korvalen
