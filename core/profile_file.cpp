/*
 * Reads and edits a profile file in either encoding, choosing by the FF FE mark. For UTF-16, the
 * code page 1251 names and values are widened to units. The profile_text search or edit then runs
 * on the units after the mark. Read values are narrowed back to the code page. An edited file is
 * re-encoded little-endian, with its mark first and any trailing odd byte last.
 */
#include "core/profile_file.h"

#include "core/cp1251.h"

namespace korvalen {
namespace {

constexpr std::string_view Utf16Mark = "\xff\xfe";

// The units after the mark. A last odd byte is no unit: it is kept aside and
// put back at the end.
std::u16string Utf16Units(std::string_view fileBytes) {
    // Called only after IsUtf16Profile has found the mark, so the body starts two bytes in.
    const std::string_view body = fileBytes.substr(Utf16Mark.size());
    // Integer division drops a trailing odd byte.
    std::u16string units(body.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte comes first: the bytes 41 04 give the unit 0x0441.
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                         static_cast<unsigned char>(body[2 * i + 1]) << 8);
    }
    return units;
}

std::string Utf16Bytes(std::u16string_view units, std::string_view oddByte) {
    // The output is the mark, then each unit low byte first, then the odd byte; the reserve below
    // is the exact size.
    std::string bytes(Utf16Mark);
    bytes.reserve(Utf16Mark.size() + 2 * units.size() + oddByte.size());
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes += oddByte;
    return bytes;
}

}  // namespace

bool IsUtf16Profile(std::string_view fileBytes) {
    return fileBytes.starts_with(Utf16Mark);
}

std::vector<std::optional<std::string>> ProfileFileValues(std::string_view fileBytes,
                                                          std::span<const ProfileKey> keys) {
    // Without the mark, the bytes are searched directly as 8-bit text.
    if (!IsUtf16Profile(fileBytes)) return ProfileValues(fileBytes, keys);
    std::vector<std::u16string> names;
    // This reserve is required, because wideKeys holds views into these strings. A reallocation
    // would move them and leave the views dangling.
    names.reserve(2 * keys.size());
    std::vector<ProfileKey16> wideKeys;
    for (const ProfileKey& key : keys) {
        names.push_back(Cp1251ToUtf16(key.Section));
        names.push_back(Cp1251ToUtf16(key.Key));
        wideKeys.push_back({names[names.size() - 2], names.back()});
    }
    std::vector<std::optional<std::string>> values;
    for (const auto& value : ProfileValues(Utf16Units(fileBytes), wideKeys)) {
        // A missing key stays missing. A found value is narrowed, and characters the code page
        // lacks become '?'.
        values.push_back(value ? std::optional(Utf16ToCp1251(*value)) : std::nullopt);
    }
    return values;
}

std::string SetProfileFileValues(std::string_view fileBytes, std::span<const ProfileEntry> entries) {
    // An 8-bit file, an empty new file included, is edited as bytes.
    if (!IsUtf16Profile(fileBytes)) return SetProfileValues(fileBytes, entries);
    std::vector<std::u16string> texts;
    // As with names, the reserve keeps the views in wideEntries valid while texts grows.
    texts.reserve(3 * entries.size());
    std::vector<ProfileEntry16> wideEntries;
    for (const ProfileEntry& entry : entries) {
        texts.push_back(Cp1251ToUtf16(entry.Section));
        texts.push_back(Cp1251ToUtf16(entry.Key));
        texts.push_back(Cp1251ToUtf16(entry.Value));
        wideEntries.push_back({texts[texts.size() - 3], texts[texts.size() - 2], texts.back()});
    }
    // The body's length decides here. A 7-byte file has a 5-byte body, so its last byte is kept; a
    // 6-byte file gives an empty view.
    const std::string_view oddByte =
        fileBytes.substr(fileBytes.size() - (fileBytes.size() - Utf16Mark.size()) % 2);
    return Utf16Bytes(SetProfileValues(Utf16Units(fileBytes), wideEntries), oddByte);
}

}  // namespace korvalen
