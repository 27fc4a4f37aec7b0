// The view's contract, kept by the in-memory view the logic's tests use.
#include <algorithm>

#include "recording_view.h"
#include "view_contract.h"

namespace korvalen::ui::test {
namespace {

class RecordingDriver : public LogicTest {
public:
    void TestBody() override {}

    void Open(const std::string& settings) { Create(settings); }
    MainWindowLogic& Logic() { return *logic_; }
    MainWindowView& View() { return view_; }
    int Redraws() const { return Count("redraw"); }
    int Slider() const { return view_.Slider; }
    int Remap() const { return view_.Remap; }
    std::string AngleText() const { return view_.AngleText; }
    int CheckedRadio() const { return view_.Radio; }

    void UserStepsSliderRight() { view_.UserMovesSlider(view_.Slider + TrackBar1Slider.LineStep); }
    void UserPicksRemap(int index) {
        view_.Remap = index;
        logic_->ComboBoxEx1Change(index);
    }
    void UserTypesAngle(std::string_view keys) {
        std::string& text = view_.AngleText;
        text.clear();  // the first key replaces the selected text
        for (const char key : keys) {
            if (key != '\b') text += key;
            logic_->ComboBox1Change(text);
        }
    }
    void UserClicksRadio(int mode) {
        if (view_.Radio == mode) return;
        view_.Radio = mode;
        if (mode == 1) logic_->RadioButton1Click();
        if (mode == 2) logic_->RadioButton2Click();
        if (mode == 3) logic_->RadioButton3Click();
    }
    void UserClicksCopy() { logic_->Button1Click(); }
    void FocusSlider() { sliderFocused_ = true; }
    // FormKeyDown first, then the focused slider's own step.
    void PressKey(std::uint16_t key) {
        logic_->FormKeyDown(key, 0, Focused::Other);
        if (!sliderFocused_) return;
        if (key == vk::PageDown) view_.UserMovesSlider(view_.Slider + TrackBar1Slider.PageStep);
        if (key == vk::PageUp) view_.UserMovesSlider(view_.Slider - TrackBar1Slider.PageStep);
        if (key == vk::Home) view_.UserMovesSlider(TrackBar1Slider.Minimum);
        if (key == vk::End) view_.UserMovesSlider(TrackBar1Slider.Maximum);
    }
    std::vector<std::string> Clipboard() const { return view_.Clipboard; }
    int Messages() const {
        return static_cast<int>(
            std::count_if(view_.Actions.begin(), view_.Actions.end(),
                          [](const std::string& a) { return a.starts_with("message "); }));
    }

private:
    int Count(const std::string& action) const {
        return static_cast<int>(std::count(view_.Actions.begin(), view_.Actions.end(), action));
    }
    bool sliderFocused_ = false;
};

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, ViewContract, RecordingDriver);

}  // namespace
}  // namespace korvalen::ui::test
