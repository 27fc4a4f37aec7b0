#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"

namespace korvalen::ui::test {

// A front end with no toolkit: it keeps the controls' state, behaves as the
// seam says a control must (a moved slider and a newly checked radio button
// call their handlers at once), and writes down every request as one line.
class RecordingView : public MainWindowView {
public:
    MainWindowLogic* Logic = nullptr;
    std::vector<std::string> Actions;
    std::int32_t Slider = 1;
    std::int32_t Remap = -1;
    std::string AngleText;
    std::int32_t Radio = 0;
    bool ClipboardWorks = true;
    std::vector<std::string> Clipboard;
    // Answers of the template dialog, in order; nothing means cancel.
    std::deque<std::optional<TemplateTexts>> DialogAnswers;
    std::vector<TemplateTexts> DialogOpenedWith;
    // The flag as TrackBar1Change found it, once per nested run.
    std::vector<bool> UpdatingDuringSliderChange;

    // The user moves the slider (a step, a page, a drag): always reported.
    void UserMovesSlider(std::int32_t to) {
        Slider = std::clamp(to, 1, 64);
        Logic->TrackBar1Change(Slider);
    }

    void SetTrackBarPosition(std::int32_t position) override {
        position = std::clamp(position, 1, 64);
        Actions.push_back("slider " + std::to_string(position));
        if (position == Slider) return;
        Slider = position;
        UpdatingDuringSliderChange.push_back(Logic->UpdatingControls());
        Logic->TrackBar1Change(position);
    }
    void SetRemapIndex(std::int32_t index) override {
        Actions.push_back("remap " + std::to_string(index));
        Remap = index;
    }
    std::int32_t RemapIndex() const override { return Remap; }
    void SetAngleText(std::string_view text) override {
        Actions.push_back("angle '" + std::string(text) + "'");
        AngleText = text;
    }
    void CheckRadioButton(std::int32_t searchMode) override {
        Actions.push_back("radio " + std::to_string(searchMode));
        if (Radio == searchMode) return;
        Radio = searchMode;
        if (searchMode == 1) Logic->RadioButton1Click();
        if (searchMode == 2) Logic->RadioButton2Click();
        if (searchMode == 3) Logic->RadioButton3Click();
    }
    void FocusTrackBar() override { Actions.push_back("focus slider"); }
    void SetHint(HintOf control, std::string_view text) override {
        const char* names[] = {"form", "Button1", "Button3"};
        Actions.push_back(std::string("hint ") + names[static_cast<int>(control)] + " '" + std::string(text) + "'");
    }
    void RedrawModelView() override { Actions.push_back("redraw"); }
    void MoveWindow(WindowPlace place) override {
        Actions.push_back("move " + std::to_string(place.Left) + "," + std::to_string(place.Top));
        Place = place;
    }
    std::optional<WindowPlace> CurrentPlace() const override { return Place; }
    void Minimise() override { Actions.push_back("minimise"); }
    void Close() override { Actions.push_back("close"); }
    void LoadPictures(const std::string&) override { Actions.push_back("load pictures"); }
    void FreePictures() override { Actions.push_back("free pictures"); }
    PictureBoxSize PictureBox() const override { return Box; }
    std::optional<PictureSize> PictureSizeOf(std::int32_t) const override { return Picture; }
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override {
        Actions.push_back("message '" + std::string(text) + "' '" + std::string(caption) + "' " +
                          std::to_string(icon));
    }
    void ShowErrorBox(std::string_view message) override { Actions.push_back("error '" + std::string(message) + "'"); }
    bool PutOnClipboard(std::string_view line) override {
        if (!ClipboardWorks) return false;
        Clipboard.emplace_back(line);
        return true;
    }
    std::optional<TemplateTexts> RunTemplateDialog(const TemplateTexts& initial,
                                                   std::string_view dialogModelName) override {
        Actions.push_back("dialog " + std::string(dialogModelName));
        DialogOpenedWith.push_back(initial);
        if (DialogAnswers.empty()) return std::nullopt;
        auto answer = DialogAnswers.front();
        DialogAnswers.pop_front();
        return answer;
    }

    std::optional<WindowPlace> Place;
    PictureBoxSize Box{60, 66};
    std::optional<PictureSize> Picture = PictureSize{40, 30};  // nothing: no pictures loaded
};

// A program folder of its own with, if given, a Settings.ini, and the logic
// driving a RecordingView.
class LogicTest : public ::testing::Test {
protected:
    LogicTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvalen-logic-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern + "/";
    }
    ~LogicTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void WriteSettings(const std::string& bytes) const { std::ofstream(dir_ + "Settings.ini", std::ios::binary) << bytes; }
    std::string ReadSettings() const {
        std::ifstream in(dir_ + "Settings.ini", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Runs the creation sequence; the actions it caused are kept apart.
    MainWindowLogic& Create(const std::optional<std::string>& settings = std::string()) {
        std::filesystem::remove(dir_ + "Settings.ini");
        if (settings) WriteSettings(*settings);
        view_ = RecordingView();
        logic_.emplace(view_, dir_, 12345);
        view_.Logic = &*logic_;
        logic_->InitialiseMainWindow();
        creation_ = view_.Actions;
        view_.Actions.clear();
        return *logic_;
    }

    std::string dir_;
    RecordingView view_;
    std::optional<MainWindowLogic> logic_;
    std::vector<std::string> creation_;
};

}  // namespace korvalen::ui::test
