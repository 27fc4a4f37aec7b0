/*
 * Parses 32-bit integers from text and writes them back in decimal. ReadInteger skips leading
 * blanks and looks at the first one or two characters. A hex prefix sends the rest to ReadHex, and
 * anything else goes to ReadDecimal. Either reader returns nothing at the first character it
 * rejects or when the value runs past 32 bits.
 */
#include "core/integer_text.h"

namespace korvalen {
namespace {

// Gives a digit's value 0..15 in either case, or -1 for any other character, which makes ReadHex
// fail.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ReadHex(std::string_view digits) {
    // A ninth digit would shift bits out of the pattern. An empty body, as in "$" alone, is
    // rejected. A sign after a prefix is not a digit, so it fails too.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // Each digit fills the low four bits: "1F" gives 0x1, then 0x1F, which is 31.
        pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
    }
    // The pattern is the value: from 0x80000000 up the number is negative.
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ReadDecimal(std::string_view text) {
    bool negative = false;
    // A lone "+" or "-" loses its sign here and is then rejected by the empty check.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate the magnitude in 64 bits; -2147483648 fits though its
    // magnitude does not fit the positive range.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after every digit keeps the magnitude far inside 64 bits. "2147483648" passes
        // only with a leading '-'.
        if (magnitude > limit) return std::nullopt;
    }
    // The negation happens in 64 bits, so -2147483648 is produced without overflow.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ReadInteger(std::string_view text) {
    // Only 0x20 counts as a blank. Tabs and trailing blanks reach the readers and are rejected.
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);

    // The text is non-empty here, because the search found a non-blank character.
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
        return ReadHex(text.substr(1));
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ReadHex(text.substr(2));
    }
    return ReadDecimal(text);
}

std::string WriteInteger(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace korvalen
