/*
 * Checks the text-level profile reader and editor. ProfileValue and ProfileValues read;
 * SetProfileValue and SetProfileValues edit in place. Each table row runs once on bytes and once
 * widened to UTF-16 with Wide, so both forms must follow the same rules. The many-key calls are
 * checked against repeated one-key calls on the same text.
 */
#include "core/profile_text.h"

#include <gtest/gtest.h>

namespace korvalen {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The ASCII text in UTF-16 units, for the same rules on a UTF-16 file.
std::u16string Wide(std::string_view ascii) {
    // Each byte becomes one unit. The rows passed here are ASCII, so the characters stay the same.
    return {ascii.begin(), ascii.end()};
}
std::optional<std::u16string> WideValue(const std::optional<std::string>& ascii) {
    // An absent value stays absent, so nullopt compares equal in both forms.
    return ascii ? std::optional(Wide(*ascii)) : std::nullopt;
}

TEST(ProfileValue, ReadsByWindowsRules) {
    const struct {
        std::string_view name;
        std::string_view text;
        std::string_view section, key;
        // The rows set these reading rules. CRLF, LF and CR all break lines, and names match in
        // any case. Space, tab and vertical tab are trimmed around names and value, but form feed
        // is kept. Text after ] is ignored, and one matching pair of quotes is stripped. ; starts
        // a comment only at the start of a line after blanks. A line without = gives an empty
        // value, and a missing ] still opens the section. The first key in the first section of
        // that name wins, and a NUL ends the value.
        std::optional<std::string> value;
    } rows[] = {
        {"plain", "[Model]\r\nAngle=90\r\n", "Model", "Angle", "90"},
        {"lf only", "[Model]\nAngle=90\n", "Model", "Angle", "90"},
        {"cr only", "[Model]\rAngle=90\r", "Model", "Angle", "90"},
        {"no final break", "[Model]\r\nAngle=90", "Model", "Angle", "90"},
        {"any case", "[mODEL]\r\naNGLE=90\r\n", "Model", "Angle", "90"},
        {"blanks around names", "  [ Model\t]  \r\n\t Angle \t= 90\r\n", "Model", "Angle", "90"},
        {"value trimmed", "[String]\r\nString= \t a b \t\r\n", "String", "String", "a b"},
        {"text after bracket", "[Model] ; old\r\nAngle=90\r\n", "Model", "Angle", "90"},
        {"double quotes", "[String]\r\nString=\" a \"\r\n", "String", "String", " a "},
        {"single quotes", "[String]\r\nString='x'\r\n", "String", "String", "x"},
        {"unmatched quotes", "[String]\r\nString=\"x'\r\n", "String", "String", "\"x'"},
        {"lone quote", "[String]\r\nString=\"\r\n", "String", "String", "\""},
        {"empty quotes", "[String]\r\nString=\"\"\r\n", "String", "String", ""},
        {"semicolon in value", "[String]\r\nString=a;b #c\r\n", "String", "String", "a;b #c"},
        {"split at first equals", "[String]\r\nString=a=b\r\n", "String", "String", "a=b"},
        {"empty value", "[String]\r\nString=\r\n", "String", "String", ""},
        {"comment skipped", "[Model]\r\n;Angle=1\r\nAngle=2\r\n", "Model", "Angle", "2"},
        {"indented comment", "[Model]\r\n  ;Angle=1\r\n", "Model", "Angle", std::nullopt},
        {"first key wins", "[Model]\r\nAngle=1\r\nangle=2\r\n", "Model", "Angle", "1"},
        {"only first section", "[Model]\r\nX=1\r\n[Model]\r\nAngle=2\r\n", "Model", "Angle", std::nullopt},
        {"before any section", "Angle=1\r\n[Model]\r\n", "Model", "Angle", std::nullopt},
        {"other section", "[Position]\r\nAngle=1\r\n", "Model", "Angle", std::nullopt},
        {"section ends", "[Model]\r\n[Other]\r\nAngle=1\r\n", "Model", "Angle", std::nullopt},
        {"key without equals", "[Model]\r\nAngle\r\n", "Model", "Angle", ""},
        {"no closing bracket", "[Model\r\nAngle=3\r\n", "Model", "Angle", "3"},
        {"empty file", "", "Model", "Angle", std::nullopt},
        {"blank lines", "\r\n\r\n[Model]\r\n\r\nAngle=4\r\n\r\n", "Model", "Angle", "4"},
        {"vertical tab before section", "\v[Position]\r\nLeft=5\r\n", "Position", "Left", "5"},
        {"vertical tab in brackets", "[\vPosition\v]\r\nLeft=5\r\n", "Position", "Left", "5"},
        {"vertical tab around key", "[Position]\r\n\vLeft\v=5\r\n", "Position", "Left", "5"},
        {"vertical tab around value", "[String]\r\nString=\vabc\v\r\n", "String", "String", "abc"},
        {"vertical tab before comment", "[Model]\r\n\v;Angle=1\r\n", "Model", "Angle", std::nullopt},
        {"vertical tab inside value", "[String]\r\nString=a\vb\r\n", "String", "String", "a\vb"},
        {"form feed is no blank", "[String]\r\nString=\fabc\r\n", "String", "String", "\fabc"},
        // Windows' reader hands out C strings: no caller sees past a NUL.
        {"nul ends the value", "[String]\r\nString=ok\0tail\r\n"sv, "String", "String", "ok"},
        {"nul first", "[String]\r\nString=\0tail\r\n"sv, "String", "String", ""},
        {"nul inside quotes", "[String]\r\nString=\"a\0b\"\r\n"sv, "String", "String", "a"},
        {"nul after a blank", "[String]\r\nString=a \0b\r\n"sv, "String", "String", "a "},
        {"nul in another key", "[String]\r\nX=\0\r\nString=y\r\n"sv, "String", "String", "y"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ProfileValue(row.text, row.section, row.key), row.value) << row.name;
        // The same row, widened, goes through the UTF-16 many-key call with a single key and must
        // give the widened value.
        const std::u16string section = Wide(row.section), name = Wide(row.key);
        const ProfileKey16 key[] = {{section, name}};
        EXPECT_EQ(ProfileValues(Wide(row.text), key).front(), WideValue(row.value))
            << row.name << " in UTF-16";
    }
}

// The program's own names lose only blanks: a tab or vertical tab in them is
// part of the name, which no trimmed name in the file can then match.
TEST(ProfileValue, NamesPassedInLoseOnlyBlanks) {
    const std::string_view text = "[Model]\r\nAngle=90\r\n";
    EXPECT_EQ(ProfileValue(text, " Model ", " Angle "), "90");
    EXPECT_EQ(ProfileValue(text, "\tModel", "Angle"), std::nullopt);
    EXPECT_EQ(ProfileValue(text, "Model", "Angle\v"), std::nullopt);
}

TEST(ProfileValues, ManyKeysFromOnePassAsOneAtATime) {
    // K=0 sits before any section and is ignored. [a] and [b] repeat [A] and [B] and are never
    // searched, so A/z is absent and b/Y gives 2, not 5. [C] is empty and [D] is missing. A/x is
    // asked twice to show that a repeated request gets its own result.
    const std::string text = "K=0\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\nx=3\r\n[a]\r\nz=4\r\n[C]\r\n[b]\r\ny=5\r\n";
    const ProfileKey keys[] = {{"A", "x"}, {"b", "Y"}, {"B", "x"}, {"A", "z"},
                               {"C", "x"}, {"D", "x"}, {"A", "x"}};
    const auto values = ProfileValues(text, keys);
    // There is one result per requested key, in request order, whether found or not.
    ASSERT_EQ(values.size(), std::size(keys));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], ProfileValue(text, keys[i].Section, keys[i].Key)) << i;
    }
    EXPECT_EQ(values[1], "2");
    EXPECT_EQ(values[3], std::nullopt) << "only the first section of a name";
}

TEST(ProfileValue, CutAt2047) {
    const std::string longValue(3000, 'x');
    // Of the 3000 characters written, only the first 2047 come back.
    const auto value = ProfileValue("[String]\r\nString=" + longValue + "\r\n", "String", "String");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, longValue.substr(0, 2047));
}

TEST(SetProfileValue, EditsInPlace) {
    const struct {
        std::string_view name;
        std::string_view before;
        std::string_view section, key, value;
        // The rows set these writing rules. Replacing a key keeps the file's spelling of the
        // section and key names and that line's own break, but drops blanks around =, so "angle =
        // 1" becomes "angle=90". A last line with no break gains CRLF. A new key goes after the
        // last key line of the first section of that name, ahead of blank and comment lines. A
        // missing section is added at the end. Each CR or LF inside the value becomes one space.
        std::string_view after;
    } rows[] = {
        {"new file", "", "Model", "Angle", "90", "[Model]\r\nAngle=90\r\n"},
        {"replace keeps spelling and break", "[model]\nangle = 1\n; note\n", "Model", "Angle", "90",
         "[model]\nangle=90\n; note\n"},
        {"replace last line without break", "[Model]\r\nAngle=1", "Model", "Angle", "2",
         "[Model]\r\nAngle=2\r\n"},
        {"replace last line with lf", "[Model]\nAngle=1\n", "Model", "Angle", "2", "[Model]\nAngle=2\n"},
        {"new key after last key", "[Model]\r\nA=1\r\n\r\n; c\r\n[Next]\r\n", "Model", "Angle", "5",
         "[Model]\r\nA=1\r\nAngle=5\r\n\r\n; c\r\n[Next]\r\n"},
        {"new key in empty section", "[Model]\r\n[Next]\r\n", "Model", "Angle", "5",
         "[Model]\r\nAngle=5\r\n[Next]\r\n"},
        {"new key at end without break", "[Model]\r\nA=1", "Model", "Angle", "5",
         "[Model]\r\nA=1\r\nAngle=5\r\n"},
        {"new section at end", "; mine\r\n[Other]\r\nk=v", "Model", "Angle", "5",
         "; mine\r\n[Other]\r\nk=v\r\n[Model]\r\nAngle=5\r\n"},
        {"first section only", "[Model]\r\nX=1\r\n[Model]\r\nAngle=1\r\n", "Model", "Angle", "5",
         "[Model]\r\nX=1\r\nAngle=5\r\n[Model]\r\nAngle=1\r\n"},
        {"keys before sections untouched", "Angle=1\r\n", "Model", "Angle", "5",
         "Angle=1\r\n[Model]\r\nAngle=5\r\n"},
        {"line breaks in value", "", "String", "String", "a\r\n[Model]\nb",
         "[String]\r\nString=a  [Model] b\r\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SetProfileValue(row.before, row.section, row.key, row.value), row.after) << row.name;
        // The widened row must give the widened expected text through the UTF-16 many-key writer.
        const std::u16string section = Wide(row.section), key = Wide(row.key), value = Wide(row.value);
        const ProfileEntry16 entry[] = {{section, key, value}};
        EXPECT_EQ(SetProfileValues(Wide(row.before), entry), Wide(row.after)) << row.name << " in UTF-16";
    }
}

// Writing many keys from one pass over the text gives what writing them one
// after another gives.
TEST(SetProfileValues, SameAsOneAfterAnother) {
    // "model"/"angle" reaches [Model] Angle. "Model"/"NEW" reaches the key "New" added three
    // entries earlier, so one pass must update a line it just added instead of adding a second
    // one; writing one after another ends with "New=5".
    const ProfileEntry entries[] = {{"Position", "Left", "1"}, {"Position", "Top", "2"},
                                    {"Model", "New", "3"},     {"String", "String", "x"},
                                    {"model", "angle", "4"},   {"Model", "NEW", "5"}};
    const struct {
        std::string_view name;
        std::string_view before;
    } rows[] = {
        {"empty", ""},
        {"existing keys", "[Position]\r\nLeft=0\r\nTop=600\r\n[Model]\r\nAngle=0\r\n"},
        {"last line without break", "[Model]\r\nAngle=0"},
        {"section line last", "[Position]"},
        {"key on last line then new keys", "[Position]\nLeft=9"},
        {"foreign around", "; c\n[X]\nk=v\n[Position]\n\n[Model]\nangle=1\n\n; end"},
        {"repeated section", "[Model]\r\n[Position]\r\n[Model]\r\nAngle=1\r\n"},
    };
    for (const auto& row : rows) {
        // The reference result feeds each single-key result into the next write, in entry order.
        std::string oneByOne(row.before);
        for (const ProfileEntry& entry : entries) {
            oneByOne = SetProfileValue(oneByOne, entry.Section, entry.Key, entry.Value);
        }
        EXPECT_EQ(SetProfileValues(row.before, entries), oneByOne) << row.name;
    }
}

TEST(SetProfileValue, BinaryNeighboursSurviveByteForByte) {
    // foreign holds a NUL, high bytes, a look-alike header "[Model\x01]" that is a different name,
    // and a bare CR before CRLF. The edit must copy all of them unchanged and change only the real
    // [Model] section, and a later read must still find it.
    const std::string foreign = "\x00\xff\xfe[Model\x01]\r\n\x80=\x81\r\r\n"s;
    const std::string text = foreign + "[Model]\r\nAngle=1\r\n";
    const std::string edited = SetProfileValue(text, "Model", "Angle", "2");
    EXPECT_EQ(edited, foreign + "[Model]\r\nAngle=2\r\n");
    EXPECT_EQ(ProfileValue(edited, "Model", "Angle"), "2");
}

}  // namespace
}  // namespace korvalen
