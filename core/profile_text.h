#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen {

// Settings.ini is a Windows profile file, often written or edited on Windows,
// so it is read and edited by the rules Windows uses: names match whatever
// their case and surrounding blanks, the first section of a name and the
// first key in it win, values are trimmed and lose one pair of matching
// quotes, CR LF, LF and CR all end lines. The text is the file's bytes, or
// its UTF-16 units.
//
// In the file's text blanks, tabs and vertical tabs around names and values
// do not count; of the names the program passes in, only blanks are dropped.

inline constexpr std::size_t ProfileValueLimit = 2047;

// Names and values are in the text's own code units: bytes of an 8-bit file,
// or UTF-16 units of a file kept in UTF-16 (see profile_file.h).
template <typename Char>
struct BasicProfileKey {
    std::basic_string_view<Char> Section;
    std::basic_string_view<Char> Key;
};

template <typename Char>
struct BasicProfileEntry {
    std::basic_string_view<Char> Section;
    std::basic_string_view<Char> Key;
    std::basic_string_view<Char> Value;
};

using ProfileKey = BasicProfileKey<char>;
using ProfileEntry = BasicProfileEntry<char>;
using ProfileKey16 = BasicProfileKey<char16_t>;
using ProfileEntry16 = BasicProfileEntry<char16_t>;

// Nothing when the section or key is absent. At most ProfileValueLimit code
// units, and none from the first NUL on: Windows' reader hands its callers C
// strings, so none of them sees past it.
std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The values of all the keys, in their order, from one pass over the text, so
// reading many keys costs what reading one does.
std::vector<std::optional<std::string>> ProfileValues(std::string_view text,
                                                      std::span<const ProfileKey> keys);
std::vector<std::optional<std::u16string>> ProfileValues(std::u16string_view text,
                                                         std::span<const ProfileKey16> keys);

// The text with the key set, edited in place: every other byte of the file
// stays, an existing key keeps its spelling and its line, a new key follows
// the last key of its section, a new section goes at the end. Line breaks in
// the value become blanks, since they would write lines of their own. A
// written line ends in CR LF even where the file's last line had no break.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// The same as setting each entry in turn, from one pass over the text.
std::string SetProfileValues(std::string_view text, std::span<const ProfileEntry> entries);
std::u16string SetProfileValues(std::u16string_view text, std::span<const ProfileEntry16> entries);

}  // namespace korvalen
