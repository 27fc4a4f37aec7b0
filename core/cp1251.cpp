/*
 * Converts between Windows-1251 text and UTF-8 or UTF-16. Each byte maps to one code point: below
 * 0x80 unchanged, 0xC0 to 0xFF by a fixed offset, and 0x80 to 0xBF through UpperHalf; the reverse
 * mapping tries the same three cases, searching the table last. A character with no byte, and
 * malformed UTF-8, becomes '?', and FitToCp1251 applies that replacement by a round trip while
 * staying in UTF-8.
 */
#include "core/cp1251.h"

#include <array>
#include <cstdint>

namespace korvalen {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> UpperHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t ByteToCodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    // Example: 0xC0 gives U+0410 and 0xFF gives U+044F.
    if (byte >= 0xC0) return char32_t{0x0410} + (byte - 0xC0u);
    return UpperHalf[byte - 0x80u];
}

int CodePointToByte(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
    // A linear search of the 64 entries; -1 tells the callers the code point has no byte.
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        if (UpperHalf[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Three bytes at most are written, enough for every code point ByteToCodePoint returns, all
    // below 0x10000. Example: U+0410 becomes 0xD0 0x90.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos past it. Returns
// nothing for a malformed sequence, after skipping one byte.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, min = 0x10000;
    } else {
        // On every failure pos moves one byte only, so the caller resumes decoding at the next
        // byte.
        ++pos;
        return false;
    }
    if (pos + length > text.size()) {
        ++pos;
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        cp = cp << 6 | (next & 0x3Fu);
    }
    pos += length;
    // min refuses overlong forms, e.g. 0xC1 0x81 decodes to 0x41, below 0x80; surrogates and
    // values past U+10FFFF are refused too.
    return cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        // Valid code points with no Windows-1251 byte, four-byte characters among them, become '?'
        // like malformed input.
        const int byte = NextCodePoint(utf8, pos, cp) ? CodePointToByte(cp) : -1;
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::string FitToCp1251(std::string_view utf8) {
    return Cp1251ToUtf8(Utf8ToCp1251(utf8));
}

std::u16string Cp1251ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // Every code point from ByteToCodePoint fits one UTF-16 unit, so each byte gives exactly one
    // unit.
    for (char c : bytes) out += static_cast<char16_t>(ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (char16_t unit : units) {
        // Each unit is converted alone, and a unit with no byte becomes '?'.
        const int byte = CodePointToByte(unit);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

}  // namespace korvalen
