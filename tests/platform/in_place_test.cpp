#include "platform/in_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/profile_file.h"

namespace korvalen::platform {
namespace {

std::string Utf16(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A save written over the file where it is never leaves it shorter, so it is
// never cut: what it holds reads as the new text, whatever the old one held.
TEST(InPlaceBytes, NeverShorterThanTheFileAndReadAsTheNewText) {
    const std::string text = "[Model]\r\nLastModel=33\r\n[String]\r\nString=new";
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t oldSize;
    } rows[] = {
        {"longer than the old file", text, 10},
        {"as long", text, text.size()},
        {"shorter by an even count", text, text.size() + 90},
        {"shorter by an odd count", text, text.size() + 91},
        {"UTF-16, shorter by a multiple of four", Utf16(text), Utf16(text).size() + 40},
        {"UTF-16, shorter by two", Utf16(text), Utf16(text).size() + 2},
        {"UTF-16, shorter by an odd count", Utf16(text), Utf16(text).size() + 7},
    };
    const ProfileKey keys[] = {{"Model", "LastModel"}, {"String", "String"}, {"String", "AngEmpty"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string written = InPlaceBytes(row.bytes, row.oldSize);
        EXPECT_EQ(written.size(), std::max<std::uint64_t>(row.bytes.size(), row.oldSize));
        EXPECT_EQ(written.substr(0, row.bytes.size()), row.bytes);
        EXPECT_EQ(ProfileFileValues(written, keys), ProfileFileValues(row.bytes, keys));
    }
}

}  // namespace
}  // namespace korvalen::platform
