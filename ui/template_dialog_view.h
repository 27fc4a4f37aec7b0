#pragma once

// The seam between the template dialog's logic (TemplateDialogLogic) and a
// front end's TForm2. The logic decides; the front end makes the controls
// from TemplateDialogLayout, implements this interface, and calls the
// logic's handler of the same name for every event of its controls.
// Standard C++ only.
//
// Control behaviour a front end must keep, because the logic relies on it:
//
// - FormCreate runs once the controls exist, before the dialog is shown;
//   FormShow each time the dialog's frame on the screen may have changed
//   size (as it is shown, and once more when the system has framed it).
// - SetBoxText sets a box's text, whole whatever the box's typing limit, and
//   calls no handler; the caret stays where it was, as far as the new text
//   reaches. Each edit of a box's text by the user (typing, pasting,
//   deleting) calls EditChange(box, text as now shown, caret) once, the
//   caret where the edit left it. PlaceCaret puts the caret at a place in
//   the box's text, nothing selected. A caret's place counts the UTF-16
//   code units before it, as both toolkits' edit boxes count them.
// - FocusBox gives a box the keyboard focus with its whole text selected,
//   so the next key replaces it, and the selection holds when the dialog
//   is active again after a message box.
// - "Да" (a click, Space on it, or Enter in any box) calls Button1Click;
//   "?" Button3Click; "Отмена" Button2Click; Esc FormKeyDown(vk::Escape);
//   the close box FormClose. Enter on a focused button presses that button.
// - ShowMessage shows a modal box owned by the dialog, with an OK button.
// - EndDialog closes the dialog; the modal run that showed it returns then.
// - Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/main_window_view.h"
#include "ui/window_place.h"

namespace korvalen::ui {

// The dialog's edit boxes, in the layout's names.
enum class TemplateBox { Edit1, Edit2, Edit3 };

class TemplateDialogView {
public:
    virtual ~TemplateDialogView() = default;

    virtual TemplateTexts Texts() const = 0;
    virtual void SetBoxText(TemplateBox box, std::string_view text) = 0;
    virtual void PlaceCaret(TemplateBox box, std::size_t caret) = 0;
    virtual void FocusBox(TemplateBox box) = 0;
    virtual void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;

    // The owner's and the dialog's frames on the screen, and the work area of
    // the screen a frame lands on.
    virtual ScreenRect OwnerFrame() const = 0;
    virtual ScreenRect DialogFrame() const = 0;
    virtual ScreenRect WorkAreaOf(ScreenRect frame) const = 0;
    // The dialog's frame, its top left corner to that place.
    virtual void MoveDialog(std::int32_t left, std::int32_t top) = 0;

    virtual void EndDialog() = 0;
};

}  // namespace korvalen::ui
