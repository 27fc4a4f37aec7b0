/*
 * Checks the file layer, which takes a whole file's bytes. A file starting with FF FE is read as
 * UTF-16 units mapped through code page 1251; any other file falls back to the 8-bit text rules.
 * Value and Set wrap the list calls for a single key. Writing into a UTF-16 file keeps it UTF-16
 * and keeps its foreign bytes.
 */
#include "core/profile_file.h"

#include <gtest/gtest.h>

#include "tests/utf16_file.h"

namespace korvalen {
namespace {

using namespace std::string_literals;

using korvalen::test::Utf16File;

// The key list has one entry, so front() is the only result and is always present.
std::optional<std::string> Value(std::string_view file, std::string_view section, std::string_view key) {
    const ProfileKey keys[] = {{section, key}};
    return ProfileFileValues(file, keys).front();
}

// Returns the whole file after the edit, not just the changed line.
std::string Set(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value) {
    const ProfileEntry entries[] = {{section, key, value}};
    return SetProfileFileValues(file, entries);
}

TEST(ProfileFile, Utf16IsReadAsTheCodePageGivesIt) {
    // Only FF FE switches to UTF-16. After a UTF-8 mark, the mark's bytes belong to the first
    // line, so [Model] is not found there but later sections are. FE FF stays 8-bit text. An odd
    // last byte is ignored, a NUL ends the value, and values are cut at 2047 units.
    const struct {
        const char* name;
        std::string file;
        std::string_view section, key;
        std::optional<std::string> value;
    } rows[] = {
        {"plain", Utf16File(u"[Model]\r\nAngle=90\r\n"), "Model", "Angle", "90"},
        {"any case, blanks, lf", Utf16File(u" [ mODEL ]\n aNGLE = 90 \n"), "Model", "Angle", "90"},
        {"cyrillic", Utf16File(u"[String]\r\nString=Машина №1\r\n"), "String", "String",
         "\xcc\xe0\xf8\xe8\xed\xe0 \xb9\x31"},
        {"what 1251 lacks", Utf16File(u"[String]\r\nString=日ä\xd83d\xde00.\r\n"), "String", "String",
         "????."},
        {"nul ends the value", Utf16File(u"[String]\r\nString=ok\0tail\r\n"s), "String", "String", "ok"},
        {"cut at 2047 units", Utf16File(u"[String]\r\nString=" + std::u16string(3000, u'ж')), "String",
         "String", std::string(2047, '\xe6')},
        {"absent", Utf16File(u"[Model]\r\n"), "Model", "Angle", std::nullopt},
        {"mark alone", "\xff\xfe", "Model", "Angle", std::nullopt},
        {"last odd byte", Utf16File(u"[Model]\r\nAngle=7") + "\x01", "Model", "Angle", "7"},
        // Read as 8-bit text, the units' zero bytes would hide every key.
        {"not 8-bit", Utf16File(u"[Model]\r\nAngle=7"), "Model", "Angle", "7"},
        // Windows reads a UTF-8 mark as bytes of the first line.
        {"utf-8 mark", "\xef\xbb\xbf[Model]\r\nAngle=7\r\n[String]\r\nString=x", "Model", "Angle",
         std::nullopt},
        {"after a utf-8 mark", "\xef\xbb\xbf[Model]\r\nAngle=7\r\n[String]\r\nString=x", "String", "String",
         "x"},
        {"big-endian mark is 8-bit", "\xfe\xff[Model]\r\nAngle=7\r\n", "Model", "Angle", std::nullopt},
    };
    // Value returns code page 1251 bytes, so expected Cyrillic is written as escaped 1251 bytes,
    // not UTF-8.
    for (const auto& row : rows) EXPECT_EQ(Value(row.file, row.section, row.key), row.value) << row.name;
}

// Lines the program does not write keep every byte, characters the code page
// lacks and halves of surrogate pairs included; the program's own go in as
// UTF-16, by the same rules of editing in place.
TEST(ProfileFile, Utf16IsEditedInPlaceAndStaysUtf16) {
    // The foreign text mixes characters missing from 1251, a full surrogate pair and a lone low
    // half. Each row checks that these bytes survive while only [String] changes.
    const std::u16string foreign = u"; 日本語 \xd83d\xde00 \xdc00\r\n[Чужой]\r\nä=✓\r\n"s;
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } rows[] = {
        {"replace", Utf16File(foreign + u"[String]\r\nstring=old\r\n[X]\r\n"),
         Utf16File(foreign + u"[String]\r\nstring=Шаблон ?\r\n[X]\r\n")},
        {"new key in its section", Utf16File(u"[String]\r\nA=1\r\n\r\n" + foreign),
         Utf16File(u"[String]\r\nA=1\r\nString=Шаблон ?\r\n\r\n" + foreign)},
        {"new section at the end", Utf16File(foreign),
         Utf16File(foreign + u"[String]\r\nString=Шаблон ?\r\n")},
        {"last line without break", Utf16File(u"[String]\r\nString=1"),
         Utf16File(u"[String]\r\nString=Шаблон ?\r\n")},
        {"mark alone", "\xff\xfe", Utf16File(u"[String]\r\nString=Шаблон ?\r\n")},
        {"last odd byte kept last", Utf16File(foreign) + "\x7f",
         Utf16File(foreign + u"[String]\r\nString=Шаблон ?\r\n") + "\x7f"},
    };
    // The value goes in as 1251 bytes and comes out as UTF-16 units in the file, so the expected
    // files spell it as UTF-16.
    const std::string value = "\xd8\xe0\xe1\xeb\xee\xed ?";  // Шаблон ? in code page 1251
    for (const auto& row : rows) {
        const std::string after = Set(row.before, "String", "String", value);
        EXPECT_EQ(after, row.after) << row.name;
        // Reading the edited file back must return the same 1251 bytes, so the written units map
        // back without loss.
        EXPECT_EQ(Value(after, "String", "String"), value) << row.name;
    }
}

// For files that are not FF FE UTF-16 (empty, a UTF-8 mark, or FE FF with an odd byte), the file
// call must give the exact bytes of the 8-bit editor.
TEST(ProfileFile, EightBitFilesAsBefore) {
    for (const std::string& before : {""s, "\xef\xbb\xbf[A]\r\nx=1\r\n"s, "\xfe\xff\x00[A]\r\n"s}) {
        EXPECT_EQ(Set(before, "String", "String", "\xe6"),
                  SetProfileValue(before, "String", "String", "\xe6"));
    }
}

}  // namespace
}  // namespace korvalen
