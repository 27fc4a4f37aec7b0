#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"
#include "ui/model_pictures.h"
#include "ui/settings_store.h"
#include "ui/template_dialog_logic.h"
#include "ui/template_dialog_view.h"

namespace korvalen::ui::test {

// A template dialog with no toolkit: it keeps the three boxes, behaves as the
// seam says (a text set from code reports nothing), and writes down every
// request as one line.
class RecordingDialog : public TemplateDialogView {
public:
    TemplateTexts Boxes;
    std::vector<std::string> Actions;
    std::optional<TemplateBox> Focused;  // the box with the focus, its text selected
    bool Ended = false;
    ScreenRect Owner{200, 150, 370, 492};
    ScreenRect Frame{0, 0, 436, 105};  // where the system first puts it
    ScreenRect WorkArea{0, 0, 1280, 1024};

    std::optional<std::size_t> Caret;  // where the logic last put a caret

    // The user types or pastes into a box: its new text, reported once with
    // the caret where the edit left it (UTF-16 units; by default at the end).
    void UserEdits(TemplateDialogLogic& logic, TemplateBox box, std::string_view text,
                   std::optional<std::size_t> caret = std::nullopt) {
        Box(box) = text;
        logic.EditChange(box, Box(box), caret ? *caret : Utf16Length(text));
    }

    TemplateTexts Texts() const override { return Boxes; }
    void SetBoxText(TemplateBox box, std::string_view text) override {
        Actions.push_back("set " + Name(box) + " '" + std::string(text) + "'");
        Box(box) = text;
    }
    void PlaceCaret(TemplateBox box, std::size_t caret) override {
        Actions.push_back("caret " + Name(box) + " " + std::to_string(caret));
        Caret = caret;
    }
    void FocusBox(TemplateBox box) override {
        Actions.push_back("focus " + Name(box));
        Focused = box;
    }
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override {
        Actions.push_back("message '" + std::string(text) + "' '" + std::string(caption) + "' " +
                          std::to_string(icon));
    }
    ScreenRect OwnerFrame() const override { return Owner; }
    ScreenRect DialogFrame() const override { return Frame; }
    ScreenRect WorkAreaOf(ScreenRect) const override { return WorkArea; }
    void MoveDialog(std::int32_t left, std::int32_t top) override {
        Actions.push_back("move " + std::to_string(left) + "," + std::to_string(top));
        Frame = {left, top, left + Frame.Width(), top + Frame.Height()};
    }
    void EndDialog() override {
        Actions.push_back("end");
        Ended = true;
    }

private:
    static std::string Name(TemplateBox box) { return "Edit" + std::to_string(static_cast<int>(box) + 1); }
    static std::size_t Utf16Length(std::string_view utf8) {
        std::size_t units = 0;
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
        }
        return units;
    }
    std::string& Box(TemplateBox box) {
        return box == TemplateBox::Edit1   ? Boxes.Template
               : box == TemplateBox::Edit2 ? Boxes.Remap
                                           : Boxes.Angle;
    }
};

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
        Actions.push_back(std::string("hint ") + names[static_cast<int>(control)] + " '" + std::string(text) +
                          "'");
    }
    void RedrawModelView() override { Actions.push_back("redraw"); }
    void MoveWindow(WindowPlace place) override {
        Actions.push_back("move " + std::to_string(place.Left) + "," + std::to_string(place.Top));
        Place = place;
    }
    std::optional<WindowPlace> CurrentPlace() const override { return Place; }
    bool PlaceKnown() const override { return KnowsPlace; }
    void Minimise() override { Actions.push_back("minimise"); }
    void Close() override { Actions.push_back("close"); }
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override {
        Actions.push_back("message '" + std::string(text) + "' '" + std::string(caption) + "' " +
                          std::to_string(icon));
    }
    void ShowErrorBox(std::string_view message) override {
        Actions.push_back("error '" + std::string(message) + "'");
    }
    bool PutOnClipboard(std::string_view line) override {
        if (!ClipboardWorks) return false;
        Clipboard.emplace_back(line);
        return true;
    }
    // The dialog opens, and the user fills it in and confirms it with the
    // next answer, or, with none, presses Esc.
    void RunTemplateDialog(TemplateDialogLogic& dialog) override {
        Actions.push_back("dialog " + dialog.DialogModelName());
        RecordingDialog form;
        dialog.FormCreate(form);
        dialog.FormShow();
        DialogOpenedWith.push_back(form.Boxes);
        std::optional<TemplateTexts> answer;
        if (!DialogAnswers.empty()) {
            answer = DialogAnswers.front();
            DialogAnswers.pop_front();
        }
        if (answer) {
            form.Boxes = *answer;
            dialog.Button1Click();
        } else {
            dialog.FormKeyDown(vk::Escape);
        }
    }

    std::optional<WindowPlace> Place;
    bool KnowsPlace = true;
};

// A picture set of given sizes that writes its loading and freeing down in
// the view's list, so that they show in order among the view's requests.
class RecordingPictures : public ModelPictures {
public:
    explicit RecordingPictures(std::vector<std::string>& actions) : actions_(actions) {}

    std::vector<PictureMessage> Complaints;  // what loading reports, in order
    PictureBoxSize BoxSize{60, 66};
    std::optional<PictureSize> Picture = PictureSize{40, 30};  // nothing: no pictures loaded

    std::int32_t ShownModel = 0;  // as the last load was told

    void LoadPictures(std::string_view, std::int32_t shownModel, const Complaint& complain) override {
        actions_.push_back("load pictures");
        ShownModel = shownModel;
        for (const PictureMessage& message : Complaints) complain(message);
    }
    void FreePictures() override { actions_.push_back("free pictures"); }
    PictureBoxSize Box() const override { return BoxSize; }
    std::optional<PictureSize> SizeOf(std::int32_t) const override { return Picture; }

private:
    std::vector<std::string>& actions_;
};

// Settings.ini in memory: what the start finds, and the files saves leave,
// by path. The program's folder is a made-up path that nothing reads.
struct StoredSettings {
    std::string ReadPath = "/opt/korvalen/Settings.ini";
    std::string WritePath = ReadPath;
    platform::ProfileFile AtStart;             // what the start reads at ReadPath
    std::map<std::string, std::string> Files;  // what a save finds and leaves
    bool FolderGone = false;
    std::optional<std::string> SaveError;  // a save that the system refuses
    int Saves = 0;
};

class MemorySettingsStore final : public SettingsStore {
public:
    explicit MemorySettingsStore(StoredSettings& stored) : stored_(stored) {}
    SettingsLoad Load(const std::string&) override {
        return {stored_.AtStart, stored_.ReadPath, stored_.WritePath};
    }
    SettingsSave Save(const std::function<std::string(std::string_view)>& newBytes) override {
        ++stored_.Saves;
        if (stored_.FolderGone) return {SettingsSave::FolderGone, {}};
        if (stored_.SaveError) return {SettingsSave::Failed, *stored_.SaveError};
        const auto old = stored_.Files.find(stored_.WritePath);
        stored_.Files[stored_.WritePath] = newBytes(old == stored_.Files.end() ? std::string() : old->second);
        return {};
    }

private:
    StoredSettings& stored_;
};

// The logic driving a RecordingView, with, if given, a Settings.ini.
class LogicTest : public ::testing::Test {
protected:
    void WriteSettings(const std::string& bytes) {
        stored_.AtStart = {platform::ProfileFile::Read, bytes, {}};
        stored_.Files[stored_.ReadPath] = bytes;
    }
    std::string ReadSettings() const {
        const auto file = stored_.Files.find(stored_.WritePath);
        return file == stored_.Files.end() ? std::string() : file->second;
    }

    // Runs the creation sequence; the actions it caused are kept apart.
    MainWindowLogic& Create(const std::optional<std::string>& settings = std::string()) {
        stored_ = StoredSettings();
        if (settings) WriteSettings(*settings);
        return Start();
    }
    // The creation sequence over the settings as stored_ has them.
    MainWindowLogic& Start() {
        view_ = RecordingView();
        logic_.emplace(view_, pictures_, std::make_unique<MemorySettingsStore>(stored_), dir_, 12345);
        view_.Logic = &*logic_;
        logic_->InitialiseMainWindow();
        creation_ = view_.Actions;
        view_.Actions.clear();
        return *logic_;
    }

    std::string dir_ = "/opt/korvalen/";
    StoredSettings stored_;
    RecordingView view_;
    RecordingPictures pictures_{view_.Actions};
    std::optional<MainWindowLogic> logic_;
    std::vector<std::string> creation_;
};

}  // namespace korvalen::ui::test
