#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvalen {

// Settings.ini is a Windows profile file, often written or edited on Windows,
// so it is read and edited by the rules Windows uses: names match whatever
// their case and surrounding blanks, the first section of a name and the
// first key in it win, values are trimmed and lose one pair of matching
// quotes, CR LF, LF and CR all end lines. The text is the file's bytes.

inline constexpr std::size_t ProfileValueLimit = 2047;

// Nothing when the section or key is absent. At most ProfileValueLimit bytes.
std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The text with the key set, edited in place: every other byte of the file
// stays, an existing key keeps its spelling and its line, a new key follows
// the last key of its section, a new section goes at the end. Line breaks in
// the value become blanks, since they would write lines of their own.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace korvalen
