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

    // The step, then the end of the move, as a track bar notifies them.
    void UserStepsSliderRight() {
        view_.UserMovesSlider(view_.Slider + TrackBar1Slider.LineStep);
        view_.UserMovesSlider(view_.Slider);
    }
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
    void FocusSlider() {
        sliderFocused_ = true;
        focusedButton_ = {};
    }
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

    void UserClicksRandom() { logic_->Button2Click(); }
    void FocusButton(std::string_view name) {
        sliderFocused_ = false;
        focusedButton_ = name;
    }
    // The focused button's click: Enter is the dialog navigation's, not a key of the window's.
    void PressEnter() {
        if (focusedButton_ == "Button1") logic_->Button1Click();
        if (focusedButton_ == "Button2") logic_->Button2Click();
    }
    void PressKeyWith(std::uint16_t key, unsigned modifiers) {
        logic_->FormKeyDown(key, modifiers, Focused::Other);
    }
    // The window the view stands for closes, and is then destroyed, when asked to.
    bool Closed() const { return Count("close") > 0; }
    bool Minimised() const { return Count("minimise") > 0; }
    WindowPlace Place() const { return view_.Place.value_or(WindowPlace{}); }
    void UserMovesWindow(WindowPlace place) { view_.Place = place; }
    void ClipboardFails() { view_.ClipboardWorks = false; }
    void MakeSettingsReadOnly() { stored_.SaveError = "Unable to write to " + stored_.WritePath; }
    void UserClosesWindow() { logic_->FormDestroy(); }
    std::string SavedSettings() {
        logic_->FormDestroy();
        return ReadSettings();
    }
    std::string ProgramFileName() const { return "korvalen"; }
    std::string SettingsFilePath() const { return stored_.WritePath; }
    // The boxes as the view's requests name them; an error box has the
    // program's file name as its caption.
    std::vector<ShownBox> Shown() const {
        std::vector<ShownBox> shown;
        for (const std::string& action : view_.Actions) {
            if (action.starts_with("error '")) {
                shown.push_back({action.substr(7, action.size() - 8), ProgramFileName(), IconError, true});
            } else if (action.starts_with("message '")) {
                const std::size_t split = action.rfind("' '");
                const std::size_t end = action.rfind("' ");
                shown.push_back({action.substr(9, split - 9), action.substr(split + 3, end - split - 3),
                                 static_cast<MessageIcon>(std::stoul(action.substr(end + 2))), true});
            }
        }
        return shown;
    }

private:
    int Count(const std::string& action) const {
        return static_cast<int>(std::count(view_.Actions.begin(), view_.Actions.end(), action));
    }
    bool sliderFocused_ = false;
    std::string_view focusedButton_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, ViewContract, RecordingDriver);

}  // namespace
}  // namespace korvalen::ui::test
