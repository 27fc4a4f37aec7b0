#include <gtest/gtest.h>

#include "ui/template_dialog_logic.h"

namespace korvalen::ui {
namespace {

TEST(TemplateDialogLogic, ChecksInOrderWithTheirMessagesAndFocus) {
    const std::string notANumber = "Неверное число";
    const std::string remapRange = "Цвет должен быть в\r\n диапазоне [0..35]";
    const std::string angleRange = "Угол должен быть в\r\n диапазоне [0..359]";
    const struct {
        const char* remap;
        const char* angle;
        std::string message;
        TemplateBox focus;
    } rows[] = {
        {"36", "", remapRange, TemplateBox::Edit2},   {"-1", "", remapRange, TemplateBox::Edit2},
        {"x", "", notANumber, TemplateBox::Edit2},    {"12a", "", notANumber, TemplateBox::Edit2},
        {"5 ", "", notANumber, TemplateBox::Edit2},   {"RN", "", notANumber, TemplateBox::Edit2},
        {"5", "360", angleRange, TemplateBox::Edit3}, {"5", "-1", angleRange, TemplateBox::Edit3},
        {"", "x", notANumber, TemplateBox::Edit3},    {"rnd", "1e2", notANumber, TemplateBox::Edit3},
        {"99", "x", remapRange, TemplateBox::Edit2},  // the remap is checked first
    };
    for (const auto& row : rows) {
        const TemplateVerdict verdict = TemplateDialogLogic::Button1Click({"t", row.remap, row.angle});
        EXPECT_FALSE(verdict.Accepted) << row.remap << "/" << row.angle;
        EXPECT_EQ(verdict.Message, (DialogMessage{row.message, "Ошибка", IconWarning}))
            << row.remap << "/" << row.angle;
        EXPECT_EQ(verdict.Focus, row.focus) << row.remap << "/" << row.angle;
    }
}

TEST(TemplateDialogLogic, AcceptedEntries) {
    const struct {
        TemplateTexts texts;
        TemplateEntry entry;
    } rows[] = {
        {{"abc", "5", "90"}, {"abc", false, 5, false, 90, "90"}},
        {{"", "", ""}, {"", true, RemapNone, true, 0, ""}},
        {{"t", "rnd", "0"}, {"t", false, RemapRandom, false, 0, "0"}},
        {{"t", "Rnd", "359"}, {"t", false, RemapRandom, false, 359, "359"}},
        {{"t", "$23", "$10"}, {"t", false, 35, false, 16, "$10"}},
        {{"t", "0", " 7"}, {"t", false, 0, false, 7, " 7"}},
        {{"Шаблон ", "35", ""}, {"Шаблон ", false, 35, true, 0, ""}},
    };
    for (const auto& row : rows) {
        const TemplateVerdict verdict = TemplateDialogLogic::Button1Click(row.texts);
        ASSERT_TRUE(verdict.Accepted) << row.texts.Remap << "/" << row.texts.Angle;
        EXPECT_EQ(*verdict.Accepted, row.entry) << row.texts.Remap << "/" << row.texts.Angle;
        EXPECT_EQ(verdict.Message, DialogMessage{});
    }
}

TEST(TemplateDialogLogic, OpensWithTheSelection) {
    const struct {
        SelectionState state;
        TemplateTexts texts;
    } rows[] = {
        {{"", "abc", 1, 5, false, 90, false, 1}, {"abc", "5", "90"}},
        {{"", "", 1, RemapRandom, false, 0, false, 1}, {"", "RND", "0"}},
        {{"", "", 1, RemapNone, true, 90, true, 1}, {"", "", ""}},
        // A hand-edited file can pair 37 with RemEmpty=0: the number is shown.
        {{"", "", 1, RemapNone, false, 0, false, 1}, {"", "37", "0"}},
    };
    for (const auto& row : rows) EXPECT_EQ(TemplateDialogLogic::InitialTexts(row.state), row.texts);
}

TEST(TemplateDialogLogic, HelpPreviewsTheBoxesAsTheyStand) {
    const DialogMessage help = TemplateDialogLogic::Button3Click({"abc", "rnd", ""}, "TAXI");
    EXPECT_EQ(help.Text, "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc случайный цвет TAXI");
    EXPECT_EQ(help.Caption, "В буфере обмена будет:");
    EXPECT_EQ(help.Icon, IconInformation);
    EXPECT_EQ(TemplateDialogLogic::Button3Click({"", "x9", "400"}, "BUS").Text,
              "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nx9 400 BUS")
        << "not checked";
}

}  // namespace
}  // namespace korvalen::ui
