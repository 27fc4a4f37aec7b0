#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/selection.h"
#include "ui/main_window_view.h"

namespace korvalen::ui {

// The dialog's boxes, for the box a rejected entry gives the focus to.
enum class TemplateBox { Edit1, Edit2, Edit3 };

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

// Button1Click's verdict: the entry, or the message box to show (caption
// "Ошибка", warning icon) and the box that then gets the focus, with the
// dialog left open.
struct TemplateVerdict {
    std::optional<TemplateEntry> Accepted;
    DialogMessage Message;  // empty when accepted
    TemplateBox Focus = TemplateBox::Edit1;
};

// What TForm2 decides, as data in and verdict out; the front end reads its
// boxes, calls these, and applies the answer.
struct TemplateDialogLogic {
    // Typing into Edit1 stops here; a longer template from the settings file
    // is shown whole.
    static constexpr int TypedTemplateLimit = 200;
    static constexpr int RemapAndAngleLimit = 3;

    // What the dialog opens with, from the selection.
    static TemplateTexts InitialTexts(const SelectionState& state);
    // "Да": the remap is checked, then the angle.
    static TemplateVerdict Button1Click(const TemplateTexts& texts);
    // "?": the preview of the line, unchecked.
    static DialogMessage Button3Click(const TemplateTexts& texts, std::string_view dialogModelName);
    // The entry as EditTemplate applies it; a number that does not read is 0.
    static TemplateEntry ReadEntry(const TemplateTexts& texts);
};

}  // namespace korvalen::ui
