/*
 * Builds and recognises the names of temporary save files; both functions share Prefix, so a
 * pattern made here matches IsOwnTemporary once its X are filled with letters or digits.
 */
#include "platform/temporary_name.h"

namespace korvalen::platform {
namespace {

std::string Prefix(std::string_view fileName) {
    std::string prefix = ".";
    prefix += fileName;
    prefix += ".korvalen-";
    return prefix;
}

bool LetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string TemporaryPattern(std::string_view fileName) {
    return Prefix(fileName) + std::string(TemporaryRandomLength, 'X') + std::string(TemporarySuffix);
}

bool IsOwnTemporary(std::string_view entry, std::string_view fileName) {
    const std::string prefix = Prefix(fileName);
    // For Settings.ini the prefix .Settings.ini.korvalen- is 23 characters, so only 33-character
    // entries go on.
    if (entry.size() != prefix.size() + TemporaryRandomLength + TemporarySuffix.size()) return false;
    if (!entry.starts_with(prefix) || !entry.ends_with(TemporarySuffix)) return false;
    for (const char c : entry.substr(prefix.size(), TemporaryRandomLength)) {
        if (!LetterOrDigit(c)) return false;
    }
    return true;
}

}  // namespace korvalen::platform
