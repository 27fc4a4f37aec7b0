#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/selection.h"
#include "ui/main_window_view.h"
#include "ui/template_dialog_view.h"

namespace korvalen::ui {

// What the three boxes mean once confirmed, as the main window takes them.
struct TemplateEntry {
    std::string Template;
    bool RemapEmpty = false;
    std::int32_t RemapIndex = 0;  // for the remap list: 0..35, RemapRandom or RemapNone
    bool AngleEmpty = false;
    std::int32_t Angle = 0;
    std::string AngleText;  // for the main window's angle box, as typed

    bool operator==(const TemplateEntry&) const = default;
};

// A message box the dialog shows, owned by the dialog.
struct DialogMessage {
    std::string Text;
    std::string Caption;
    MessageIcon Icon = IconNone;

    bool operator==(const DialogMessage&) const = default;
};

// The checks' verdict: the entry, or the message box to show (caption
// "Ошибка", warning icon) and the box that then gets the focus, with the
// dialog left open.
struct TemplateVerdict {
    std::optional<TemplateEntry> Accepted;
    DialogMessage Message;  // empty when accepted
    TemplateBox Focus = TemplateBox::Edit1;
};

// What TForm2 decides, for any front end: made by EditTemplate for one
// opening, it fills the boxes in, places the dialog, checks the entry, shows
// the help and the messages, and keeps the three texts of a confirmed entry.
// It drives its dialog through TemplateDialogView (whose contract it relies
// on).
class TemplateDialogLogic {
public:
    // Typing into Edit1 stops here; a longer template from the settings file
    // is shown whole.
    static constexpr int TypedTemplateLimit = 200;
    static constexpr int RemapAndAngleLimit = 3;

    // What the dialog opens with, from the selection.
    static TemplateTexts InitialTexts(const SelectionState& state);
    // "Да": the remap is checked, then the angle.
    static TemplateVerdict Check(const TemplateTexts& texts);
    // "?": the preview of the line, unchecked.
    static DialogMessage Help(const TemplateTexts& texts, std::string_view dialogModelName);
    // The entry as EditTemplate applies it; a number that does not read is 0.
    static TemplateEntry ReadEntry(const TemplateTexts& texts);

    // dialogModelName: the current model's identifier, for the help.
    TemplateDialogLogic(TemplateTexts initial, std::string dialogModelName);

    const std::string& DialogModelName() const { return dialogModelName_; }
    // The texts of a confirmed entry; nothing while open or once cancelled.
    const std::optional<TemplateTexts>& Result() const { return result_; }

    // The boxes filled in, Edit1 focused with its text selected.
    void FormCreate(TemplateDialogView& view);
    // Centred on the owner, wholly within the work area.
    void FormShow();
    void FormKeyDown(std::uint16_t virtualKey);
    void FormClose();
    // What is typed is what the code page can hold: '?' for the rest, the
    // caret kept after the same characters.
    void EditChange(TemplateBox box, std::string_view text, std::size_t caret);
    // Where a caret caret UTF-16 units into text stands once text is put
    // into the code page: after as many characters, each one unit long there.
    static std::size_t FittedCaret(std::string_view text, std::size_t caret);
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void Cancel();

    TemplateDialogView* view_ = nullptr;
    TemplateTexts initial_;
    std::string dialogModelName_;
    std::optional<TemplateTexts> result_;
    bool ended_ = false;
};

}  // namespace korvalen::ui
