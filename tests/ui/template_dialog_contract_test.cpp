// The template dialog's contract, kept by an in-memory dialog that behaves
// as the seam says the controls do.
#include <optional>

#include "recording_view.h"
#include "template_dialog_contract.h"

namespace korvalen::ui::test {
namespace {

// A character's length in UTF-8 from its lead byte.
std::size_t CharacterLength(unsigned char lead) {
    // Lead bytes below 0x80 take one byte, below 0xE0 two, below 0xF0 three, and the rest four, so
    // a character starting with 0xF0 moves UserTypes on by four bytes.
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

std::size_t Characters(std::string_view utf8) {
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so the five bytes of "Ш日"
    // count as two characters.
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The recording dialog with what its boxes' controls do for the user: the
// focus selects the text, typing replaces the selection or goes at the end,
// within the described typing limit; messages are kept.
class ContractDialog : public RecordingDialog {
public:
    // Set by a focus and cleared when code writes the focused box, so the next key appends instead
    // of replacing.
    bool Selected = false;  // the focused box's whole text
    std::vector<DialogMessage> Shown;

    void FocusBox(TemplateBox box) override {
        RecordingDialog::FocusBox(box);
        Selected = true;
    }
    void SetBoxText(TemplateBox box, std::string_view text) override {
        RecordingDialog::SetBoxText(box, text);
        if (Focused == box) Selected = false;
    }
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override {
        RecordingDialog::ShowMessage(text, caption, icon);
        // Kept beside the recording so the driver's Messages() can hand them back.
        Shown.push_back({std::string(text), std::string(caption), icon});
    }
    // Any box other than Edit1 and Edit2 reads the angle text.
    std::string Text(TemplateBox box) const {
        return box == TemplateBox::Edit1   ? Boxes.Template
               : box == TemplateBox::Edit2 ? Boxes.Remap
                                           : Boxes.Angle;
    }
};

class InMemoryDriver {
public:
    void PlaceOwner(OwnerPlace place) {
        // The owner is 170 wide and spans 150 to 492 vertically in every case; the last case puts
        // its right side at 1280.
        const std::int32_t left = place == OwnerPlace::LeftEdge       ? 0
                                  : place == OwnerPlace::LeftOfScreen ? -150
                                  : place == OwnerPlace::Middle       ? 400
                                                                      : 1280 - 170;
        owner_ = {left, 150, left + 170, 492};
    }
    // Each run starts with a fresh dialog over this owner, then creates and shows the logic for
    // model TAXI before act plays the user. If act left the dialog open, it is cancelled through
    // Button2Click before the result is read.
    std::optional<TemplateTexts> Run(const TemplateTexts& initial, const std::function<void()>& act) {
        dialog_ = ContractDialog();
        dialog_.Owner = owner_;
        logic_.emplace(initial, "TAXI");
        logic_->FormCreate(dialog_);
        logic_->FormShow();
        act();
        if (!dialog_.Ended) logic_->Button2Click();
        return logic_->Result();
    }

    bool IsOpen() const { return !dialog_.Ended; }
    std::string Title() const { return std::string(TemplateDialogLayout.Title); }
    std::string BoxText(TemplateBox box) const { return dialog_.Text(box); }
    // A focused button hides the box focus, which the dialog still records.
    std::optional<TemplateBox> FocusedBox() const { return focusedButton_ ? std::nullopt : dialog_.Focused; }
    std::string SelectedText() const {
        return dialog_.Focused && dialog_.Selected ? dialog_.Text(*dialog_.Focused) : std::string();
    }
    void UserFocuses(TemplateBox box) {
        focusedButton_ = 0;
        dialog_.Focused = box;
        dialog_.Selected = true;
    }
    void UserFocusesButton(int button) { focusedButton_ = button; }
    void UserPressesEnd() { dialog_.Selected = false; }
    // Each UTF-8 character is one key and one report to the logic. A selection is replaced, and
    // backspace either removes the last whole character or empties a selection. In an unselected
    // box at its MaxLength the key is dropped unreported: with a limit of 3 and "359", typing 1
    // changes nothing.
    void UserTypes(std::string_view keys) {
        const TemplateBox box = *dialog_.Focused;
        const int limit = TemplateDialogLayout.Control(Name(box)).MaxLength;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t length = CharacterLength(static_cast<unsigned char>(keys[at]));
            const std::string_view key = keys.substr(at, length);
            at += length;
            std::string text = dialog_.Selected ? std::string() : dialog_.Text(box);
            if (key == "\b") {
                if (!dialog_.Selected) {
                    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
                        text.pop_back();
                    if (!text.empty()) text.pop_back();
                }
            } else if (Characters(text) < static_cast<std::size_t>(limit)) {
                text += key;
            } else if (!dialog_.Selected) {
                continue;  // the box takes no more
            }
            dialog_.Selected = false;
            dialog_.UserEdits(*logic_, box, text);
        }
    }
    // Escape reaches FormKeyDown whatever has focus; any other key acts as Enter on the focused
    // button, and 0 (no button) presses Button1.
    void UserPresses(DialogKey key) {
        if (key == DialogKey::Escape) return logic_->FormKeyDown(vk::Escape);
        switch (focusedButton_) {
            case 2: return logic_->Button2Click();
            case 3: return logic_->Button3Click();
            default: return logic_->Button1Click();  // the default button
        }
    }
    // Numbers other than 1 to 3 do nothing.
    void UserClicks(int button) {
        if (button == 1) logic_->Button1Click();
        if (button == 2) logic_->Button2Click();
        if (button == 3) logic_->Button3Click();
    }
    void UserClosesDialog() { logic_->FormClose(); }
    std::vector<DialogMessage> Messages() const { return dialog_.Shown; }
    bool MessagesOwnedByDialog() const { return true; }
    DialogFrames Frames() const { return {dialog_.Owner, dialog_.Frame, dialog_.WorkArea}; }

private:
    static std::string_view Name(TemplateBox box) {
        return box == TemplateBox::Edit1 ? "Edit1" : box == TemplateBox::Edit2 ? "Edit2" : "Edit3";
    }

    // Matches OwnerPlace::Middle, for runs that place no owner.
    ScreenRect owner_{400, 150, 570, 492};
    ContractDialog dialog_;
    std::optional<TemplateDialogLogic> logic_;
    int focusedButton_ = 0;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, TemplateDialogContract, InMemoryDriver);

}  // namespace korvalen::ui::test
