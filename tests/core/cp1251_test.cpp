#include "core/cp1251.h"

#include <gtest/gtest.h>

namespace korvalen {
namespace {

TEST(Cp1251, KnownCharacters) {
    const struct {
        std::string_view bytes;
        std::string_view utf8;
    } rows[] = {
        {"abc 0", "abc 0"},
        {"\xc0\xff", "Ая"},
        {"\xd8\xe0\xe1\xeb\xee\xed", "Шаблон"},
        {"\xa8\xb8", "Ёё"},
        {"\xb9", "№"},
        {"\x88", "€"},
        {"\x98", "\xc2\x98"},
        {"\xa0", "\xc2\xa0"},
        {"\x80\x8f\x9f\xbf", "ЂЏџї"},
        {std::string_view("\0x", 2), std::string_view("\0x", 2)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Cp1251ToUtf8(row.bytes), row.utf8);
        EXPECT_EQ(Utf8ToCp1251(row.utf8), row.bytes);
    }
}

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, WhatTheCodePageCannotHoldBecomesQuestionMark) {
    const struct {
        std::string_view utf8;
        std::string_view bytes;
    } rows[] = {
        {"日本", "??"},         // one mark for each character, not for each byte
        {"a😀b", "a?b"},         // four bytes, outside the basic plane
        {"ä", "?"},             // Latin, which the code page lacks
        {"\xff", "?"},          // never valid in UTF-8
        {"\xd0", "?"},          // cut short
        {"\xc0\x80", "?"},      // overlong
        {"\xed\xa0\x80", "?"},  // surrogate
        {"\xd0x", "?x"},        // cut short by the next character
    };
    for (const auto& row : rows) EXPECT_EQ(Utf8ToCp1251(row.utf8), row.bytes) << row.utf8;
}

TEST(Cp1251, Utf16UnitByUnit) {
    const struct {
        std::u16string_view units;
        std::string_view bytes;
    } rows[] = {
        {u"abc", "abc"},
        {u"Шаблон №", "\xd8\xe0\xe1\xeb\xee\xed \xb9"},
        {u"\u20ac\u0098", "\x88\x98"},
        {u"日ä", "??"},
        {u"\xd83d\xde00", "??"},  // a surrogate pair: two units the code page lacks
        {u"\xdc00x", "?x"},       // a lone half
    };
    for (const auto& row : rows) EXPECT_EQ(Utf16ToCp1251(row.units), row.bytes);
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
    EXPECT_EQ(Cp1251ToUtf16("\xc0\xff\x98"), u"Ая\u0098");
}

TEST(Cp1251, FitKeepsWhatTheCodePageHolds) {
    EXPECT_EQ(FitToCp1251("Шаблон №5 «x»"), "Шаблон №5 «x»");
    EXPECT_EQ(FitToCp1251("a日😀ä"), "a???");
}

}  // namespace
}  // namespace korvalen
