#pragma once

// The behaviour every front end's view keeps because the logic relies on it
// (ui/main_window_view.h), tested once for all of them. Each test binary
// gives a Driver for its front end, which opens the window over a
// Settings.ini, acts as the user would, and reads the controls back:
//
//   void Open(const std::string& settings);
//   MainWindowLogic& Logic();  MainWindowView& View();
//   int Redraws();                  // requests to redraw the window's surface
//   int Slider(); int Remap(); std::string AngleText();
//   int CheckedRadio();             // 1..3, 0 for none
//   void UserStepsSliderRight();    // the arrow key on the focused slider
//   void UserPicksRemap(int index);
//   void UserTypesAngle(std::string_view keys);  // over the selected text; '\b' deletes
//   void UserClicksRadio(int mode);
//   void UserClicksCopy();
//   void FocusSlider();
//   void PressKey(std::uint16_t virtualKey);     // to the focused control
//   std::vector<std::string> Clipboard();  int Messages();
//   void UserClicksRandom();  void FocusButton(std::string_view name);  void PressEnter();
//   void PressKeyWith(std::uint16_t virtualKey, unsigned modifiers);  // KeyModifier bits held
//   bool Closed();  bool Minimised();
//   WindowPlace Place();  void UserMovesWindow(WindowPlace place);  // the frame's top left corner
//   void ClipboardFails();  void MakeSettingsReadOnly();
//   void UserClosesWindow();  std::string SavedSettings();  // the file once the window is gone
//   std::vector<ShownBox> Shown();  std::string ProgramFileName();  std::string SettingsFilePath();
//
// and instantiates the suite: INSTANTIATE_TYPED_TEST_SUITE_P(Name, ViewContract, Driver).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"
#include "ui/window_layout.h"

namespace korvalen::ui::test {

// A message box the window showed.
struct ShownBox {
    std::string Text;
    std::string Caption;
    MessageIcon Icon = IconNone;
    bool OwnedByWindow = false;
};

template <class Driver>
class ViewContract : public ::testing::Test {
protected:
    Driver driver_;
};

TYPED_TEST_SUITE_P(ViewContract);

TYPED_TEST_P(ViewContract, TheSliderSetFromCodeIsClampedAndReportsOnlyAChange) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nLastModel=5\r\n");
    MainWindowView& view = d.View();
    const struct {
        std::int32_t set, shown;
        bool reported;
    } rows[] = {
        {5, 5, false},
        {9, 9, true},
        {9, 9, false},
        {100, TrackBar1Slider.Maximum, true},
        {-3, TrackBar1Slider.Minimum, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        const int redraws = d.Redraws();
        view.SetTrackBarPosition(row.set);
        EXPECT_EQ(d.Slider(), row.shown);
        EXPECT_EQ(d.Logic().State().CurrentModel, row.shown) << "reported through TrackBar1Change";
        EXPECT_EQ(d.Redraws() - redraws, row.reported ? 1 : 0);
    }
}

TYPED_TEST_P(ViewContract, TheUsersStepReportsEvenWhenTheSliderStays) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nLastModel=63\r\n");
    d.FocusSlider();
    for (const std::int32_t expected : {64, 64}) {
        const int redraws = d.Redraws();
        d.UserStepsSliderRight();
        EXPECT_EQ(d.Logic().State().CurrentModel, expected);
        EXPECT_EQ(d.Slider(), expected);
        EXPECT_GT(d.Redraws(), redraws);
    }
}

TYPED_TEST_P(ViewContract, TheRemapListSetFromCodeReportsNothingAndAUsersPickReports) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nRemap=3\r\n");
    d.View().SetRemapIndex(7);
    EXPECT_EQ(d.Remap(), 7);
    EXPECT_EQ(d.View().RemapIndex(), 7);
    EXPECT_EQ(d.Logic().State().RemapChoice, 3) << "the logic runs ComboBoxEx1Change itself";
    const struct {
        int picked;
        bool empty;
    } rows[] = {{9, false}, {RemapNone, true}, {RemapRandom, false}};
    for (const auto& row : rows) {
        d.UserPicksRemap(row.picked);
        EXPECT_EQ(d.Logic().State().RemapChoice, row.picked);
        EXPECT_EQ(d.Logic().State().RemapEmpty, row.empty);
    }
}

TYPED_TEST_P(ViewContract, TheAngleSetFromCodeReportsNothingAndEachUsersEditReports) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nAngle=90\r\n");
    d.View().SetAngleText("");
    EXPECT_EQ(d.AngleText(), "");
    EXPECT_FALSE(d.Logic().State().AngleEmpty) << "ComboBox1Change did not run";
    d.View().SetAngleText("90");
    const struct {
        const char* keys;
        const char* shown;
        std::int32_t angle;
        bool empty;
    } rows[] = {
        {"\b", "", 90, true},
        {"400", "400", 40, false},  // 4, 40, then 400 keeps 40
        {"45", "45", 45, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        d.UserTypesAngle(row.keys);
        EXPECT_EQ(d.AngleText(), row.shown);
        EXPECT_EQ(d.Logic().State().Angle, row.angle);
        EXPECT_EQ(d.Logic().State().AngleEmpty, row.empty);
    }
}

TYPED_TEST_P(ViewContract, RadioButtonsCheckedFromCodeOrClickedRunTheirClick) {
    auto& d = this->driver_;
    d.Open("[SearchMode]\r\nSearchMode=1\r\n");
    EXPECT_EQ(d.CheckedRadio(), 1);
    d.View().CheckRadioButton(2);
    EXPECT_EQ(d.CheckedRadio(), 2);
    EXPECT_EQ(d.Logic().State().SearchMode, 2);
    d.UserClicksRadio(3);
    EXPECT_EQ(d.CheckedRadio(), 3);
    EXPECT_EQ(d.Logic().State().SearchMode, 3);
    d.UserClicksRadio(3);
    EXPECT_EQ(d.CheckedRadio(), 3) << "a checked one stays checked";
    d.UserClicksRadio(1);
    EXPECT_EQ(d.Logic().State().SearchMode, 1);
}

// With the focus on the slider and model 11, Page Down: the window's step of
// one, then the slider's own page step; then C copies the line.
TYPED_TEST_P(ViewContract, TheTracedEvent) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nLastModel=11\r\n");
    d.FocusSlider();
    d.PressKey(vk::PageDown);
    EXPECT_EQ(d.Logic().State().CurrentModel, 11 + 1 + TrackBar1Slider.PageStep);
    EXPECT_EQ(d.Slider(), 20);
    d.PressKey('C');
    EXPECT_EQ(d.Clipboard(), std::vector<std::string>{"0 0 GUNJEEP"});
    d.UserClicksCopy();
    EXPECT_EQ(d.Clipboard().size(), 2u) << "the button's click copies too";
}

TYPED_TEST_P(ViewContract, EachKeyReachesFormKeyDownOnce) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nLastModel=11\r\n");
    d.FocusSlider();
    const int before = d.Messages();
    d.PressKey(vk::F1);
    EXPECT_EQ(d.Messages() - before, 1) << "one About box";
    d.PressKey('C');
    EXPECT_EQ(d.Clipboard().size(), 1u);
}

// Every control's handler runs once for each change the user makes, and a
// change made from code reports none.
TYPED_TEST_P(ViewContract, EachUsersChangeReportsOnce) {
    auto& d = this->driver_;
    d.Open("[Model]\r\nLastModel=5\r\nRemap=3\r\nAngle=90\r\n[SearchMode]\r\nSearchMode=1\r\n");
    const HandlerCalls& calls = d.Logic().Calls();
    const struct {
        const char* name;
        std::function<void()> act;
        int HandlerCalls::*handler;
        int reports;
    } rows[] = {
        // The step, then the end of the move, as Windows' track bar notifies them.
        {"the slider stepped", [&] { d.FocusSlider(), d.UserStepsSliderRight(); },
         &HandlerCalls::TrackBar1Change, 2},
        {"the slider set", [&] { d.View().SetTrackBarPosition(5); }, &HandlerCalls::TrackBar1Change, 1},
        {"a remap picked", [&] { d.UserPicksRemap(4); }, &HandlerCalls::ComboBoxEx1Change, 1},
        {"the remap set", [&] { d.View().SetRemapIndex(9); }, &HandlerCalls::ComboBoxEx1Change, 0},
        {"an angle typed", [&] { d.UserTypesAngle("45"); }, &HandlerCalls::ComboBox1Change, 2},
        {"the angle set", [&] { d.View().SetAngleText("90"); }, &HandlerCalls::ComboBox1Change, 0},
        {"a radio button clicked", [&] { d.UserClicksRadio(2); }, &HandlerCalls::RadioButtonClick, 1},
        {"a radio button checked", [&] { d.View().CheckRadioButton(3); }, &HandlerCalls::RadioButtonClick, 1},
        {"the copy button clicked", [&] { d.UserClicksCopy(); }, &HandlerCalls::Button1Click, 1},
        {"the random button clicked", [&] { d.UserClicksRandom(); }, &HandlerCalls::Button2Click, 1},
        {"C pressed", [&] { d.PressKey('C'); }, &HandlerCalls::Button1Click, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = calls.*row.handler;
        row.act();
        EXPECT_EQ(calls.*row.handler - before, row.reports);
    }
}

TYPED_TEST_P(ViewContract, AltXAloneCloses) {
    auto& d = this->driver_;
    const struct {
        const char* name;
        unsigned modifiers;
        bool closes;
    } rows[] = {
        {"Alt", ModAlt, true},
        {"Ctrl+Alt", ModAlt | ModCtrl, false},
        {"Shift+Alt", ModAlt | ModShift, false},
        {"none", 0, false},
        {"Ctrl", ModCtrl, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        d.Open("");
        d.FocusSlider();
        d.PressKeyWith('X', row.modifiers);
        EXPECT_EQ(d.Closed(), row.closes);
        if (row.closes) {
            EXPECT_NE(d.SavedSettings().find("LastModel=1\r\n"), std::string::npos) << "saved";
        }
    }
}

TYPED_TEST_P(ViewContract, EscMinimisesAndClosingThenKeepsTheNormalPlace) {
    auto& d = this->driver_;
    d.Open("[Position]\r\nLeft=200\r\nTop=150\r\n");
    d.FocusSlider();
    d.PressKey(vk::Escape);
    EXPECT_TRUE(d.Minimised());
    d.UserClosesWindow();
    const std::string saved = d.SavedSettings();
    EXPECT_NE(saved.find("Left=200\r\nTop=150\r\n"), std::string::npos) << saved;
}

TYPED_TEST_P(ViewContract, EnterPressesTheFocusedButton) {
    auto& d = this->driver_;
    d.Open("");
    d.FocusButton("Button1");
    d.PressEnter();
    EXPECT_EQ(d.Clipboard(), std::vector<std::string>{"0 0 ALFA"});
    d.FocusButton("Button2");
    d.PressEnter();
    EXPECT_NE(d.Logic().State().CurrentModel, 1) << "the random choice ran";
}

TYPED_TEST_P(ViewContract, FunctionKeyOneShowsTheAboutBoxOnce) {
    auto& d = this->driver_;
    d.Open("");
    d.FocusSlider();
    const std::size_t before = d.Shown().size();
    d.PressKey(vk::F1);
    const std::vector<ShownBox> shown = d.Shown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().Caption, "О программе");
    EXPECT_EQ(shown.back().Icon, IconInformation);
    EXPECT_TRUE(shown.back().OwnedByWindow);
}

TYPED_TEST_P(ViewContract, ACopyThatCannotOpenTheClipboardShowsThePlatformError) {
    auto& d = this->driver_;
    d.Open("");
    d.ClipboardFails();
    const std::size_t before = d.Shown().size();
    d.UserClicksCopy();
    const std::vector<ShownBox> shown = d.Shown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().Text, "Cannot open clipboard");
    EXPECT_EQ(shown.back().Icon, IconError);
    EXPECT_EQ(shown.back().Caption, d.ProgramFileName());
}

TYPED_TEST_P(ViewContract, ARefusedSaveShowsThePlatformErrorAndKeepsTheFile) {
    auto& d = this->driver_;
    const std::string settings = "[Position]\r\nLeft=200\r\nTop=150\r\n";
    d.Open(settings);
    d.View().SetTrackBarPosition(40);
    d.MakeSettingsReadOnly();
    const std::size_t before = d.Shown().size();
    d.UserClosesWindow();
    const std::vector<ShownBox> shown = d.Shown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().Text, "Unable to write to " + d.SettingsFilePath());
    EXPECT_EQ(shown.back().Icon, IconError);
    EXPECT_EQ(d.SavedSettings(), settings);
}

TYPED_TEST_P(ViewContract, ThePlaceIsRestoredFromAndSavedToTheSettingsWithForeignContentKept) {
    auto& d = this->driver_;
    d.Open("[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n");
    EXPECT_EQ(d.Place(), (WindowPlace{200, 150}));
    d.UserMovesWindow({310, 270});
    d.UserClosesWindow();
    const std::string saved = d.SavedSettings();
    EXPECT_TRUE(saved.starts_with("[Mine]\r\nNote=kept\r\n")) << saved;
    EXPECT_NE(saved.find("Left=310\r\nTop=270\r\n"), std::string::npos) << saved;
}

REGISTER_TYPED_TEST_SUITE_P(ViewContract, TheSliderSetFromCodeIsClampedAndReportsOnlyAChange,
                            TheUsersStepReportsEvenWhenTheSliderStays,
                            TheRemapListSetFromCodeReportsNothingAndAUsersPickReports,
                            TheAngleSetFromCodeReportsNothingAndEachUsersEditReports,
                            RadioButtonsCheckedFromCodeOrClickedRunTheirClick, TheTracedEvent,
                            EachKeyReachesFormKeyDownOnce, EachUsersChangeReportsOnce, AltXAloneCloses,
                            EscMinimisesAndClosingThenKeepsTheNormalPlace, EnterPressesTheFocusedButton,
                            FunctionKeyOneShowsTheAboutBoxOnce,
                            ACopyThatCannotOpenTheClipboardShowsThePlatformError,
                            ARefusedSaveShowsThePlatformErrorAndKeepsTheFile,
                            ThePlaceIsRestoredFromAndSavedToTheSettingsWithForeignContentKept);

}  // namespace korvalen::ui::test
