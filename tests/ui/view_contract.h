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
//
// and instantiates the suite: INSTANTIATE_TYPED_TEST_SUITE_P(Name, ViewContract, Driver).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"
#include "ui/window_layout.h"

namespace korvalen::ui::test {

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

REGISTER_TYPED_TEST_SUITE_P(ViewContract, TheSliderSetFromCodeIsClampedAndReportsOnlyAChange,
                            TheUsersStepReportsEvenWhenTheSliderStays,
                            TheRemapListSetFromCodeReportsNothingAndAUsersPickReports,
                            TheAngleSetFromCodeReportsNothingAndEachUsersEditReports,
                            RadioButtonsCheckedFromCodeOrClickedRunTheirClick, TheTracedEvent,
                            EachKeyReachesFormKeyDownOnce);

}  // namespace korvalen::ui::test
