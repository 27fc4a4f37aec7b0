/*
 * Checks how selection state becomes text: the clipboard line, the settings summary, the caption,
 * the preview and the random-remap test. BuildClipboardLine joins template, remap, angle and model
 * name with single blanks and leaves out any part flagged empty. For RemapRandom it draws a fresh
 * remap from the generator it is given.
 */
#include "core/selection.h"

#include <gtest/gtest.h>

#include <set>

namespace korvalen {
namespace {

TEST(AppendSeparator, AddsOneBlankOnlyWhereMissing) {
    const struct {
        std::string_view before, after;
    } rows[] = {{"", ""}, {"abc", "abc "}, {"abc ", "abc "}, {"abc  ", "abc  "}, {" ", " "}, {"a\t", "a\t "}};
    for (const auto& row : rows) {
        std::string line(row.before);
        AppendSeparator(line);
        EXPECT_EQ(line, row.after) << '"' << row.before << '"';
    }
}

// Model 11 is COPCAR, with remap 5 and angle 90. The two flags choose which of these parts appear.
SelectionState Copcar(std::string templateText, bool remapEmpty, bool angleEmpty) {
    SelectionState state;
    state.Template = std::move(templateText);
    state.CurrentModel = 11;
    state.RemapChoice = 5;
    state.Angle = 90;
    state.RemapEmpty = remapEmpty;
    state.AngleEmpty = angleEmpty;
    return state;
}

TEST(BuildClipboardLine, Composition) {
    const struct {
        SelectionState state;
        std::string_view line;
    } rows[] = {
        {Copcar("", false, false), "5 90 COPCAR"},
        {Copcar("abc", false, false), "abc 5 90 COPCAR"},
        {Copcar("abc ", false, false), "abc 5 90 COPCAR"},
        {Copcar("abc  ", false, false), "abc  5 90 COPCAR"},
        {Copcar("  abc", false, false), "  abc 5 90 COPCAR"},
        {Copcar("abc", true, false), "abc 90 COPCAR"},
        {Copcar("abc", false, true), "abc 5 COPCAR"},
        {Copcar("", true, true), "COPCAR"},
        {Copcar("Шаблон", true, true), "Шаблон COPCAR"},
    };
    // One generator serves all rows; none of them asks for a random remap.
    RandomGenerator random(1);
    for (const auto& row : rows) EXPECT_EQ(BuildClipboardLine(row.state, random), row.line);
}

TEST(BuildClipboardLine, AngleZeroAndHandEditedRemapNone) {
    RandomGenerator random(1);
    SelectionState state = Copcar("", false, false);
    state.Angle = 0;
    // Angle 0 is still printed; only AngleEmpty hides it.
    EXPECT_EQ(BuildClipboardLine(state, random), "5 0 COPCAR");
    state.AngleEmpty = true;
    EXPECT_EQ(BuildClipboardLine(state, random), "5 COPCAR");

    state.RemapChoice = RemapNone;
    state.RemapEmpty = true;
    // With RemapEmpty set, the "none" choice leaves no text.
    EXPECT_EQ(BuildClipboardLine(state, random), "COPCAR");
    // A file edited by hand can pair "none" with a shown remap.
    state.RemapEmpty = false;
    // When shown, "none" prints as its number, 37.
    EXPECT_EQ(BuildClipboardLine(state, random), "37 COPCAR");
}

TEST(BuildClipboardLine, RandomRemapDrawsEveryCallAndCoversAllRemaps) {
    RandomGenerator random(20081226);
    SelectionState state = Copcar("", false, true);
    state.RemapChoice = RemapRandom;
    std::set<std::string> lines;
    // Over 2000 draws, all 36 remaps 0..35 must appear, so the remap is drawn on each call and not
    // fixed once.
    for (int i = 0; i < 2000; ++i) {
        const auto line = BuildClipboardLine(state, random);
        const auto blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos);
        ASSERT_EQ(line.substr(blank), " COPCAR");
        const int remap = std::stoi(line.substr(0, blank));
        ASSERT_GE(remap, 0);
        ASSERT_LE(remap, 35);
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 36u);
}

TEST(SettingsSummary, Lines) {
    SelectionState state;
    state.RemapEmpty = state.AngleEmpty = true;
    // Lines are joined with CRLF. An empty flag prints a fixed word instead of the value, whether
    // or not the template is empty.
    EXPECT_EQ(SettingsSummary(state), "Шаблон = пусто\r\nЦвет = пусто\r\nУгол = пусто");

    state = Copcar("abc", false, false);
    EXPECT_EQ(SettingsSummary(state), "Шаблон = abc\r\nЦвет = 5\r\nУгол = 90");
    state.RemapChoice = RemapRandom;
    state.Angle = 0;
    // RemapRandom prints its own word instead of a number, and angle 0 is printed as 0.
    EXPECT_EQ(SettingsSummary(state), "Шаблон = abc\r\nЦвет = случайный\r\nУгол = 0");
}

TEST(ModelCaption, NumberAndIdentifier) {
    SelectionState state;
    state.CurrentModel = 11;
    // The caption is the number followed by the catalogue name in brackets.
    EXPECT_EQ(ModelCaption(state), "Модель № 11 (COPCAR)");
    state.CurrentModel = 1;
    EXPECT_EQ(ModelCaption(state), "Модель № 1 (ALFA)");
}

TEST(IsRandomRemapText, AnyLatinCase) {
    const struct {
        std::string_view text;
        bool random;
    } rows[] = {{"RND", true},   {"rnd", true}, {"Rnd", true}, {"rNd", true}, {"RND ", false},
                {" RND", false}, {"RN", false}, {"", false},   {"36", false}, {"РНД", false}};
    for (const auto& row : rows) EXPECT_EQ(IsRandomRemapText(row.text), row.random) << row.text;
}

TEST(TemplatePreview, TextsAsTheyStand) {
    const struct {
        // The preview joins the texts as typed, with no range check: remap "x" and angle "400"
        // pass through. "rnd" becomes the random-colour words, and "abc " gains no second blank.
        std::string_view templateText, remap, angle, model, preview;
    } rows[] = {
        {"abc", "rnd", "", "TAXI", "abc случайный цвет TAXI"},
        {"", "", "", "TAXI", "TAXI"},
        {"abc ", "5", "90", "COPCAR", "abc 5 90 COPCAR"},
        {"", "x", "400", "BUS", "x 400 BUS"},
        {"a", "", "9", "BUS", "a 9 BUS"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TemplatePreview(row.templateText, row.remap, row.angle, row.model), row.preview);
    }
}

}  // namespace
}  // namespace korvalen
