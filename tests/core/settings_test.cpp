/*
 * Checks loading and saving of the settings file. LoadSettings takes the file bytes or nullopt and
 * a starting state, and returns the state, the window place and whether a file was found; values
 * out of range fall back to defaults. SaveSettings writes the program's keys into the existing
 * bytes, keeping foreign content, and keeps a UTF-16 file in UTF-16. LoadConsoleSettings reads a
 * narrower set of keys into a plain state.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/cp1251.h"
#include "core/profile_text.h"

namespace korvalen {
namespace {

std::string Fixture(const std::string& name) {
    // The file is read in binary mode so CRLF, NULs and UTF-16 bytes reach the loader unchanged. A
    // missing fixture fails the test and yields empty text.
    std::ifstream in(std::string(KORVALEN_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

SelectionState Defaults() {
    SelectionState state;
    // ProgramDir is set to a marker so Check can confirm that loading carries it over from the
    // starting state.
    state.ProgramDir = "/opt/korvalen/";
    return state;
}

struct Expected {
    WindowPlace place;
    std::int32_t model, angle, remap, mode;
    std::string templateText;
    bool angleEmpty, remapEmpty;
};

void Check(const LoadedSettings& loaded, const Expected& expected) {
    // Every fixture row expects the file to count as found.
    EXPECT_TRUE(loaded.FileFound);
    EXPECT_EQ(loaded.Place, expected.place);
    EXPECT_EQ(loaded.State.ProgramDir, "/opt/korvalen/");
    EXPECT_EQ(loaded.State.CurrentModel, expected.model);
    EXPECT_EQ(loaded.State.Angle, expected.angle);
    EXPECT_EQ(loaded.State.RemapChoice, expected.remap);
    EXPECT_EQ(loaded.State.SearchMode, expected.mode);
    EXPECT_EQ(loaded.State.Template, expected.templateText);
    EXPECT_EQ(loaded.State.AngleEmpty, expected.angleEmpty);
    EXPECT_EQ(loaded.State.RemapEmpty, expected.remapEmpty);
}

TEST(LoadSettings, Fixtures) {
    const struct {
        std::string file;
        Expected expected;
    } rows[] = {
        {"windows_crlf.ini", {{820, 540}, 11, 90, 5, 2, "Машина", false, true}},
        {"hand_edited.ini", {{16, 32}, 64, 359, 37, 3, "  spaced  ", true, false}},
        {"out_of_range.ini", {{0, 600}, 1, 0, 0, 1, "", false, false}},
        {"only_string.ini", {{0, 600}, 1, 0, 0, 1, "xyz", false, false}},
        {"overlong.ini", {{0, 600}, 1, 0, 0, 1, Fixture("overlong.ini").substr(17, 2047), true, false}},
        // Saved by Notepad as "Unicode"; ä is not in code page 1251.
        {"utf16.ini", {{16, 32}, 11, 90, 5, 3, "Машина ? №1", false, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Each row starts from fresh defaults, so no row sees another's state.
        Check(LoadSettings(Fixture(row.file), Defaults()), row.expected);
    }
}

using Field = std::int32_t (*)(const LoadedSettings&);
// Captureless lambdas convert to function pointers, so a row can name the loaded field it checks.
constexpr Field Left = [](const LoadedSettings& s) { return s.Place.Left; };
constexpr Field Top = [](const LoadedSettings& s) { return s.Place.Top; };
constexpr Field Model = [](const LoadedSettings& s) { return s.State.CurrentModel; };
constexpr Field Angle = [](const LoadedSettings& s) { return s.State.Angle; };
constexpr Field Remap = [](const LoadedSettings& s) { return s.State.RemapChoice; };
constexpr Field Mode = [](const LoadedSettings& s) { return s.State.SearchMode; };
// The flags compare as 0 or 1.
constexpr Field AngleEmpty = [](const LoadedSettings& s) { return std::int32_t{s.State.AngleEmpty}; };
constexpr Field RemapEmpty = [](const LoadedSettings& s) { return std::int32_t{s.State.RemapEmpty}; };

TEST(LoadSettings, Bounds) {
    const struct {
        std::string_view section, key, value;
        Field field;
        std::int32_t expected;
    } rows[] = {
        {"Model", "LastModel", "0", Model, 1},        {"Model", "LastModel", "65", Model, 1},
        {"Model", "LastModel", "abc", Model, 1},      {"Model", "LastModel", "$40", Model, 64},
        {"Model", "Angle", "360", Angle, 0},          {"Model", "Angle", "359", Angle, 359},
        {"Model", "Angle", "-1", Angle, 0},           {"Model", "Angle", "0x1F", Angle, 31},
        {"Model", "Remap", "37", Remap, 37},          {"Model", "Remap", "38", Remap, 0},
        {"Model", "Remap", "-1", Remap, 0},           {"Model", "Remap", "1", Remap, 1},
        {"SearchMode", "SearchMode", "4", Mode, 1},   {"SearchMode", "SearchMode", "0", Mode, 1},
        {"SearchMode", "SearchMode", "2", Mode, 2},   {"Position", "Left", "-151", Left, 0},
        {"Position", "Left", "-150", Left, -150},     {"Position", "Left", "1270", Left, 1270},
        {"Position", "Left", "1271", Left, 0},        {"Position", "Top", "1021", Top, 600},
        {"Position", "Top", "-20", Top, -20},         {"Position", "Top", "-21", Top, 600},
        {"Position", "Top", "1020", Top, 1020},       {"String", "AngEmpty", "2", AngleEmpty, 1},
        {"String", "AngEmpty", "0", AngleEmpty, 0},   {"String", "AngEmpty", "-1", AngleEmpty, 1},
        {"String", "AngEmpty", "yes", AngleEmpty, 0}, {"String", "RemEmpty", "$FFFFFFFF", RemapEmpty, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + std::string(row.value));
        // Each row builds a file holding one key, so every other key is missing and keeps its
        // default.
        const auto loaded = LoadSettings(SetProfileValue("", row.section, row.key, row.value), Defaults());
        EXPECT_EQ(row.field(loaded), row.expected);
    }
}

TEST(LoadSettings, MissingFileKeepsDefaultsAndClearsFlags) {
    SelectionState state = Defaults();
    state.AngleEmpty = state.RemapEmpty = true;
    state.Template = "kept";
    // With no file, the place becomes {0, 600} and both empty flags clear, while the template and
    // every other field keep their starting values.
    const auto loaded = LoadSettings(std::nullopt, state);
    EXPECT_FALSE(loaded.FileFound);
    EXPECT_EQ(loaded.Place, (WindowPlace{0, 600}));
    state.AngleEmpty = state.RemapEmpty = false;
    EXPECT_EQ(loaded.State, state);
}

TEST(LoadSettings, DamagedOrBinaryFileGivesStateInRange) {
    // A damaged fixture, 5000 NULs and a lone "[" each count as a found file yet still load
    // in-range defaults.
    for (const std::string& bytes : {Fixture("damaged.ini"), std::string(5000, '\0'), std::string("[")}) {
        const auto loaded = LoadSettings(bytes, Defaults());
        EXPECT_TRUE(loaded.FileFound);
        EXPECT_EQ(loaded.State.CurrentModel, 1);
        EXPECT_EQ(loaded.Place, (WindowPlace{0, 600}));
        EXPECT_EQ(loaded.State.Angle, 0);
    }
    // The value ends at its NUL, as Windows' reader returns it, so no NUL
    // reaches the line.
    EXPECT_EQ(LoadSettings(Fixture("damaged.ini"), Defaults()).State.Template, "ok");
    // The console loader stops at the same NUL.
    EXPECT_EQ(LoadConsoleSettings(Fixture("damaged.ini"), Defaults()).Template, "ok");
}

SelectionState Chosen() {
    SelectionState state = Defaults();
    state.CurrentModel = 11;
    state.Angle = 90;
    state.RemapChoice = 5;
    state.SearchMode = 1;
    state.Template = "";
    return state;
}

TEST(SaveSettings, NewFileLooksLikeTheProgramsOwn) {
    // A fresh file uses CRLF and writes Position, Model, SearchMode and String in this order, with
    // AngEmpty before RemEmpty.
    EXPECT_EQ(SaveSettings("", Chosen(), WindowPlace{820, 600}),
              "[Position]\r\nLeft=820\r\nTop=600\r\n[Model]\r\nLastModel=11\r\nAngle=90\r\nRemap=5\r\n"
              "[SearchMode]\r\nSearchMode=1\r\n[String]\r\nString=\r\nAngEmpty=0\r\nRemEmpty=0\r\n");
}

TEST(SaveSettings, KeepsForeignContentAndSpellingByteForByte) {
    const std::string before = Fixture("hand_edited.ini") + "[Foreign]\n\x01\xff=\x80\n";
    SelectionState state = Chosen();
    state.Template = "Шаблон";
    state.AngleEmpty = true;
    const std::string after = SaveSettings(before, state, WindowPlace{-5, 7});
    // The hand-edited spelling of sections and keys is kept, words after "[model]" stay, the
    // template is written as 1251 bytes, and the binary foreign section is copied as it was.
    EXPECT_EQ(after,
              "; edited by hand\n  [ position ]\nleft=-5\nTOP=7\n\n[model] trailing words\nlastmodel=11\n"
              "ANGLE=90\nremap=5\n[searchmode]\nsearchmode=1\n[STRING]\nstring=" +
                  Utf8ToCp1251("Шаблон") + "\nangempty=1\nremempty=0\n[Foreign]\n\x01\xff=\x80\n");
}

// A UTF-16 file stays UTF-16: the program's keys are written into it, and
// the rest, characters code page 1251 lacks included, keeps its bytes.
TEST(SaveSettings, Utf16FileStaysUtf16) {
    const std::string before = Fixture("utf16.ini");
    SelectionState state = Chosen();
    state.Template = "Шаблон";
    const std::string after = SaveSettings(before, state, WindowPlace{1, 2});
    ASSERT_EQ(after.substr(0, 2), "\xff\xfe");
    ASSERT_EQ(after.size() % 2, 0u);
    std::u16string text;
    // The bytes after the FF FE mark are decoded as little-endian units, low byte first.
    for (std::size_t i = 2; i < after.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(after[i]) |
                                      static_cast<unsigned char>(after[i + 1]) << 8);
    }
    EXPECT_EQ(text,
              u"; Сохранено в Блокноте как «Юникод»\r\n[Чужой]\r\nИмя=日本語 ä ✓\r\n"
              u"[Position]\r\nLeft=1\r\nTop=2\r\n[model]\r\nlastmodel=11\r\nAngle=90\r\nRemap=5\r\n"
              u"[SearchMode]\r\nSearchMode=1\r\n[String]\r\nString=Шаблон\r\nRemEmpty=0\r\nAngEmpty=0\r\n");
    const auto loaded = LoadSettings(after, Defaults());
    // Loading the saved UTF-16 file gives back the exact state, so the 1251 template survives the
    // round trip.
    EXPECT_EQ(loaded.State, state);
    EXPECT_EQ(loaded.Place, (WindowPlace{1, 2}));
}

TEST(SaveSettings, MaximisedWindowKeepsTheStoredPlace) {
    const std::string before = Fixture("windows_crlf.ini");
    // With no place given, the Position keys are left alone, so the fixture's 820, 540 loads back.
    const auto loaded = LoadSettings(SaveSettings(before, Chosen(), std::nullopt), Defaults());
    EXPECT_EQ(loaded.Place, (WindowPlace{820, 540}));
}

TEST(SaveSettings, RoundTripsThroughLoad) {
    SelectionState state = Chosen();
    state.Template = "abc ";  // the trailing blank is the profile reader's to drop
    state.RemapChoice = RemapRandom;
    state.RemapEmpty = true;
    state.SearchMode = 3;
    const auto loaded =
        LoadSettings(SaveSettings(Fixture("windows_crlf.ini"), state, WindowPlace{1, 2}), Defaults());
    // The saved trailing blank is trimmed on reading, so the expected template is "abc".
    state.Template = "abc";
    EXPECT_EQ(loaded.State, state);
    EXPECT_EQ(loaded.Place, (WindowPlace{1, 2}));
}

TEST(LoadConsoleSettings, ReadsOnlyItsFourKeys) {
    SelectionState start = Defaults();
    start.Template = "stale";
    start.AngleEmpty = true;
    // The console loader takes the template, the angle and both empty flags from the file.
    // LastModel and SearchMode keep their starting values.
    const auto fromFile = LoadConsoleSettings(Fixture("windows_crlf.ini"), start);
    EXPECT_EQ(fromFile.Template, "Машина");
    EXPECT_EQ(fromFile.Angle, 90);
    EXPECT_FALSE(fromFile.AngleEmpty);
    EXPECT_TRUE(fromFile.RemapEmpty);
    EXPECT_EQ(fromFile.CurrentModel, 1) << "LastModel is not read";
    EXPECT_EQ(fromFile.SearchMode, 1) << "SearchMode is not read";

    const auto missing = LoadConsoleSettings(std::nullopt, start);
    // Unlike LoadSettings, a missing file here also resets the template to empty and the angle to
    // 0.
    EXPECT_EQ(missing.Template, "");
    EXPECT_EQ(missing.Angle, 0);
    EXPECT_FALSE(missing.AngleEmpty);
    EXPECT_FALSE(missing.RemapEmpty);

    const auto outOfRange = LoadConsoleSettings(Fixture("out_of_range.ini"), start);
    // An out-of-range angle falls back to 0 here too.
    EXPECT_EQ(outOfRange.Angle, 0);
    EXPECT_FALSE(outOfRange.AngleEmpty);
    EXPECT_FALSE(outOfRange.RemapEmpty);
}

}  // namespace
}  // namespace korvalen
