#include "platform/in_place.h"

namespace korvalen::platform {

std::string InPlaceBytes(std::string_view bytes, std::uint64_t oldSize) {
    std::string padded(bytes);
    if (oldSize <= padded.size()) return padded;
    const bool utf16 = padded.starts_with("\xFF\xFE");
    const std::string_view lineEnd = utf16 ? std::string_view("\r\0\n\0", 4) : std::string_view("\r\n");
    // UTF-16 units start at even offsets.
    if (utf16 && padded.size() % 2 != 0) padded += '\0';
    while (padded.size() + lineEnd.size() <= oldSize) padded += lineEnd;
    // What is left is less than a whole line end: one LF (or its UTF-16
    // form) ends a line too; a last odd byte of UTF-16 is no character.
    if (padded.size() < oldSize)
        padded += utf16 && oldSize - padded.size() >= 2 ? std::string("\n\0", 2) : "\n";
    while (padded.size() < oldSize) padded += '\0';
    return padded;
}

}  // namespace korvalen::platform
