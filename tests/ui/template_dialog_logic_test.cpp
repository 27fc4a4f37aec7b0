/*
 * Checks TemplateDialogLogic in two ways: its static Check, InitialTexts and Help over tables of
 * box texts, and whole exchanges through TemplateDialogExchange. In the exchanges the logic drives
 * a test::RecordingDialog, and the tests compare the recorded actions ("set", "focus", "message",
 * "caret", "move", "end") with what each step should produce. Open builds a fresh logic and runs
 * only FormCreate, so placement tests call FormShow themselves. Rows that reuse form_ reset it
 * first.
 */
#include <gtest/gtest.h>

#include "recording_view.h"
#include "ui/main_window_logic.h"
#include "ui/template_dialog_logic.h"

namespace korvalen::ui {
namespace {

// The remap box is checked before the angle, so "99" with angle "x" reports the range rather than
// the number. A trailing space, a partial "RN" or "1e2" in the angle is not a number, and an empty
// remap passes on to the angle check.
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
        // Only the remap and angle vary; the template text stays "t".
        const TemplateVerdict verdict = TemplateDialogLogic::Check({"t", row.remap, row.angle});
        EXPECT_FALSE(verdict.Accepted) << row.remap << "/" << row.angle;
        EXPECT_EQ(verdict.Message, (DialogMessage{row.message, "Ошибка", IconWarning}))
            << row.remap << "/" << row.angle;
        EXPECT_EQ(verdict.Focus, row.focus) << row.remap << "/" << row.angle;
    }
}

// A leading '$' reads as hexadecimal, so "$23" is 35 and "$10" is 16. "rnd" in any case gives
// RemapRandom, and empty boxes give RemapNone and angle 0 with their empty flags set. The angle's
// text is kept as typed, leading space included, while " 7" still reads as 7.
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
        const TemplateVerdict verdict = TemplateDialogLogic::Check(row.texts);
        ASSERT_TRUE(verdict.Accepted) << row.texts.Remap << "/" << row.texts.Angle;
        EXPECT_EQ(*verdict.Accepted, row.entry) << row.texts.Remap << "/" << row.texts.Angle;
        EXPECT_EQ(verdict.Message, DialogMessage{});
    }
}

// Random shows as "RND", and the empty flags leave their boxes blank whatever numbers are stored;
// otherwise the numbers are written in decimal.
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

// The preview puts the boxes after a fixed header line, with "rnd" replaced by its wording and an
// empty angle left out. Values show even when Check would refuse them, as "400" does.
TEST(TemplateDialogLogic, HelpPreviewsTheBoxesAsTheyStand) {
    const DialogMessage help = TemplateDialogLogic::Help({"abc", "rnd", ""}, "TAXI");
    EXPECT_EQ(help.Text, "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc случайный цвет TAXI");
    EXPECT_EQ(help.Caption, "В буфере обмена будет:");
    EXPECT_EQ(help.Icon, IconInformation);
    EXPECT_EQ(TemplateDialogLogic::Help({"", "x9", "400"}, "BUS").Text,
              "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nx9 400 BUS")
        << "not checked";
}

using Actions = std::vector<std::string>;

// The whole exchange over a dialog that keeps its boxes in memory.
class TemplateDialogExchange : public ::testing::Test {
protected:
    // Replacing the optional destroys any earlier logic; FormShow is left to the test.
    TemplateDialogLogic& Open(TemplateTexts initial, std::string modelName = "TAXI") {
        logic_.emplace(std::move(initial), std::move(modelName));
        logic_->FormCreate(form_);
        return *logic_;
    }
    // Goes through the dialog's user-edit path, so the logic hears of it as it would of a user's
    // typing.
    void Type(TemplateBox box, std::string_view text) { form_.UserEdits(*logic_, box, text); }

    test::RecordingDialog form_;
    std::optional<TemplateDialogLogic> logic_;
};

// FormCreate writes the boxes in order and only then focuses Edit1.
TEST_F(TemplateDialogExchange, OpensWithTheBoxesFilledInAndTheTemplateSelected) {
    Open({"abc", "RND", "90"});
    EXPECT_EQ(form_.Actions,
              (Actions{"set Edit1 'abc'", "set Edit2 'RND'", "set Edit3 '90'", "focus Edit1"}));
    EXPECT_EQ(form_.Boxes, (TemplateTexts{"abc", "RND", "90"}));
}

// A refusal shows the warning, recorded as icon 48, before moving focus. It keeps the dialog open
// with no result and leaves the boxes as typed.
TEST_F(TemplateDialogExchange, ARejectedEntryShowsItsMessageThenSelectsItsBox) {
    const struct {
        TemplateTexts typed;
        std::string message;
        TemplateBox focus;
    } rows[] = {
        {{"t", "36", ""}, "Цвет должен быть в\r\n диапазоне [0..35]", TemplateBox::Edit2},
        {{"t", "x", "1"}, "Неверное число", TemplateBox::Edit2},
        {{"t", "1", "360"}, "Угол должен быть в\r\n диапазоне [0..359]", TemplateBox::Edit3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.Remap + "/" + row.typed.Angle);
        form_ = test::RecordingDialog();
        TemplateDialogLogic& logic = Open({});
        form_.Actions.clear();
        // Written straight into the form with no report, so the verdict comes from what the form
        // holds when Button1 is clicked.
        form_.Boxes = row.typed;
        logic.Button1Click();
        EXPECT_EQ(form_.Actions, (Actions{"message '" + row.message + "' 'Ошибка' 48",
                                          row.focus == TemplateBox::Edit2 ? "focus Edit2" : "focus Edit3"}));
        EXPECT_FALSE(form_.Ended);
        EXPECT_FALSE(logic.Result());
        EXPECT_EQ(form_.Boxes, row.typed) << "the entry stays as typed";
    }
}

// Button1 ends with the texts as last typed, while Escape, Button2 and closing each end with no
// result. PageDown and other keys leave the dialog open, and a second attempt ends nothing more:
// one "end" action in all.
TEST_F(TemplateDialogExchange, YesEndsWithTheTextsAndEveryOtherWayOutCancels) {
    TemplateDialogLogic& yes = Open({"old", "", ""});
    Type(TemplateBox::Edit1, "new");
    Type(TemplateBox::Edit2, "rnd");
    yes.Button1Click();
    EXPECT_TRUE(form_.Ended);
    EXPECT_EQ(yes.Result(), (TemplateTexts{"new", "rnd", ""}));

    const std::function<void(TemplateDialogLogic&)> ways[] = {
        [](TemplateDialogLogic& logic) { logic.FormKeyDown(vk::Escape); },
        [](TemplateDialogLogic& logic) { logic.Button2Click(); },
        [](TemplateDialogLogic& logic) { logic.FormClose(); },
    };
    for (const auto& way : ways) {
        form_ = test::RecordingDialog();
        TemplateDialogLogic& logic = Open({"old", "", ""});
        Type(TemplateBox::Edit1, "lost");
        logic.FormKeyDown(vk::PageDown);
        logic.FormKeyDown('X');
        EXPECT_FALSE(form_.Ended) << "other keys are the controls'";
        way(logic);
        EXPECT_TRUE(form_.Ended);
        EXPECT_FALSE(logic.Result());
        way(logic);
        EXPECT_EQ(std::count(form_.Actions.begin(), form_.Actions.end(), "end"), 1) << "ended once";
    }
}

// Help records only its message, with the information icon as 64, and does not end the dialog.
TEST_F(TemplateDialogExchange, HelpShowsThePreviewAndLeavesTheDialogOpen) {
    TemplateDialogLogic& logic = Open({"abc", "rnd", ""});
    form_.Actions.clear();
    logic.Button3Click();
    EXPECT_EQ(form_.Actions, (Actions{"message '<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc "
                                      "случайный цвет TAXI' 'В буфере обмена будет:' 64"}));
    EXPECT_FALSE(form_.Ended);
}

// The caret stays after the same characters: a character outside the basic
// plane is two UTF-16 units in the box and one '?' after it.
TEST_F(TemplateDialogExchange, TypedTextIsPutBackIntoTheCodePage) {
    const std::string grin = "\xF0\x9F\x98\x80";  // one character outside the basic plane
    const struct {
        std::string name;
        TemplateBox box;
        std::string typed;
        std::size_t caret;
        Actions actions;
    } rows[] = {
        {"the code page's own", TemplateBox::Edit1, "Шаблон №1", 9, {}},
        {"basic plane", TemplateBox::Edit1, "Ш日аä", 4, {"set Edit1 'Ш?а?'", "caret Edit1 4"}},
        {"basic plane, caret inside", TemplateBox::Edit1, "Ш日аä", 2, {"set Edit1 'Ш?а?'", "caret Edit1 2"}},
        {"outside, at the end", TemplateBox::Edit1, "abc" + grin, 5, {"set Edit1 'abc?'", "caret Edit1 4"}},
        {"outside, pasted at the start",
         TemplateBox::Edit1,
         grin + "abc",
         2,
         {"set Edit1 '?abc'", "caret Edit1 1"}},
        {"two pasted inside",
         TemplateBox::Edit1,
         "a" + grin + grin + "bc",
         5,
         {"set Edit1 'a??bc'", "caret Edit1 3"}},
        {"caret after one, before the other",
         TemplateBox::Edit1,
         grin + "x" + grin,
         3,
         {"set Edit1 '?x?'", "caret Edit1 2"}},
        {"angle box", TemplateBox::Edit3, "9\xE4\xB8\x80", 2, {"set Edit3 '9?'", "caret Edit3 2"}},
    };
    for (const auto& row : rows) {
        Open({});
        form_.Actions.clear();
        form_.UserEdits(*logic_, row.box, row.typed, row.caret);
        EXPECT_EQ(form_.Actions, row.actions) << row.name;
    }
}

// The dialog, 436 x 105, over a main window of 170 x 342: centred on it, and
// moved only as far as the work area asks.
TEST_F(TemplateDialogExchange, OpensCentredOnTheMainWindowWithinTheWorkArea) {
    // Centring 436 x 105 on the owner at 400..570, 150..492 gives 485-218 = 267 and 321-52 = 269.
    // At the right edge 1195-218 = 977 is pulled back to 1280-436 = 844; left of the screen the
    // position is clamped to 0, and under the panel a top of 8 is raised to 30.
    const struct {
        const char* name;
        ScreenRect owner;
        ScreenRect workArea;
        Actions actions;
    } rows[] = {
        {"in the middle", {400, 150, 570, 492}, {0, 0, 1280, 1024}, {"move 267,269"}},
        {"at the left edge", {0, 150, 170, 492}, {0, 0, 1280, 1024}, {"move 0,269"}},
        {"left of the screen", {-150, 150, 20, 492}, {0, 0, 1280, 1024}, {"move 0,269"}},
        {"at the right edge", {1110, 150, 1280, 492}, {0, 0, 1280, 1024}, {"move 844,269"}},
        {"at the top, under a panel", {400, 0, 570, 120}, {0, 30, 1280, 1024}, {"move 267,30"}},
        {"already there", {400, 150, 570, 492}, {0, 0, 1280, 1024}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form_ = test::RecordingDialog();
        form_.Owner = row.owner;
        form_.WorkArea = row.workArea;
        // A frame already at the centred place gives no move action.
        if (row.actions.empty()) form_.Frame = {267, 269, 703, 374};
        TemplateDialogLogic& logic = Open({});
        form_.Actions.clear();
        logic.FormShow();
        EXPECT_EQ(form_.Actions, row.actions);
        // A second show adds no action, even after a move.
        logic.FormShow();
        EXPECT_EQ(form_.Actions, row.actions) << "shown again, it stays";
    }
}

}  // namespace
}  // namespace korvalen::ui
