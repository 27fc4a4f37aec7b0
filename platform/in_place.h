#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvalen::platform {

// What a save that must write over the file where it is (Windows, a holder
// that lets others write) writes: the new bytes, and where they are shorter
// than the file now is, line ends up to its length. The file is then never
// cut, so a kill at any moment of the save leaves old bytes or new ones
// followed by blank lines, which the profile reader passes over, never the
// new text followed by the old one's tail. A file that starts with the
// UTF-16LE mark gets its line ends in UTF-16.
std::string InPlaceBytes(std::string_view bytes, std::uint64_t oldSize);

}  // namespace korvalen::platform
