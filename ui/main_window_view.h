#pragma once

// The seam between the main window's logic and a front end (Qt on Linux,
// Win32 on Windows). The logic (MainWindowLogic) decides; the front end owns
// the controls and implements this interface, and calls the logic's handler
// of the same name for every event of its controls. Nothing else passes
// between them. Standard C++ only: no toolkit or system header here.
//
// Control behaviour a front end must keep, because the logic relies on it:
//
// - The logic calls the view only from inside one of its own handlers, on the
//   one thread; the view may call back into the logic from inside a call, and
//   must, where a method says so.
// - SetTrackBarPosition clamps into 1..64 and then, only if the position
//   really changed, calls MainWindowLogic::TrackBar1Change(new position) once,
//   synchronously, before it returns. Every position notification the user
//   causes (drag, click in the channel, arrow, page, Home/End keys, wheel, the
//   end of a drag or of a key press) calls TrackBar1Change, even when the
//   position did not change.
// - SetRemapIndex selects an item and calls no handler: the logic runs
//   ComboBoxEx1Change itself afterwards. A pick by the user (mouse, keys,
//   typed text that selects an item) calls ComboBoxEx1Change(index).
// - SetAngleText calls no handler. Each user edit of the angle box's text, and
//   a pick from its list, calls ComboBox1Change(text as now shown).
// - CheckRadioButton(mode) checks RadioButton1, 2 or 3 for mode 1, 2 or 3;
//   only if it was unchecked, it calls RadioButton<mode>Click once,
//   synchronously; the other two are unchecked without calling theirs. A user
//   click on an unchecked radio button calls its click handler.
// - Button clicks, by mouse or Space or Enter on a focused button, call the
//   button's click handler. The logic "clicks" a button (keys R and C) by
//   calling the handler itself.
// - Keys: every key press reaches FormKeyDown exactly once, before the focused
//   control, and then goes on to that control as usual (the logic never
//   consumes a key). Letters are reported by their virtual-key code ('A'..'Z')
//   of the physical key, whatever the keyboard layout.
// - FormPaint runs at the start of every paint of the window's own surface,
//   which the front end then draws from what it returned, at the places it
//   gives.
// - RunTemplateDialog makes a template dialog (TForm2) for the logic it is
//   given, shows it modally, and returns once the logic has ended it.
// - Texts are UTF-8; lines inside a message are separated by CR LF.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace korvalen::ui {

class TemplateDialogLogic;

// The icon flags of the program's messages, by their Windows values.
enum MessageIcon : unsigned { IconNone = 0, IconError = 0x10, IconWarning = 0x30, IconInformation = 0x40 };

inline constexpr std::string_view ErrorCaption = "Ошибка";

// The controls whose hint the logic writes at run time; Form is the window's
// own hint, shown by every control that has none of its own.
enum class HintOf { Form, Button1, Button3 };

// The template dialog's three edit boxes: Edit1, Edit2, Edit3.
struct TemplateTexts {
    std::string Template;
    std::string Remap;
    std::string Angle;

    bool operator==(const TemplateTexts&) const = default;
};

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    virtual void SetTrackBarPosition(std::int32_t position) = 0;
    virtual void SetRemapIndex(std::int32_t index) = 0;
    virtual std::int32_t RemapIndex() const = 0;  // -1 while nothing is selected
    virtual void SetAngleText(std::string_view text) = 0;
    virtual void CheckRadioButton(std::int32_t searchMode) = 0;
    virtual void FocusTrackBar() = 0;
    virtual void SetHint(HintOf control, std::string_view text) = 0;

    // Asks for a repaint of the window's surface; FormPaint follows.
    virtual void RedrawModelView() = 0;

    // The window's top-left corner (its frame) on the screen.
    virtual void MoveWindow(WindowPlace place) = 0;
    // Nothing while maximised: the settings then keep the last normal place.
    virtual std::optional<WindowPlace> CurrentPlace() const = 0;
    // False where the system never tells a window its place (a Wayland
    // client): CurrentPlace is then no place on the screen, and the place
    // the window was given at the start is the one saved.
    virtual bool PlaceKnown() const { return true; }
    virtual void Minimise() = 0;  // the application, to the taskbar
    virtual void Close() = 0;     // the main window, which ends the program

    // A modal box owned by the main window, with an OK button.
    virtual void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
    // A platform error inside a handler: its message, an error icon, the
    // program file's name as caption.
    virtual void ShowErrorBox(std::string_view message) = 0;
    // False when the clipboard cannot be had.
    virtual bool PutOnClipboard(std::string_view line) = 0;

    virtual void RunTemplateDialog(TemplateDialogLogic& dialog) = 0;
};

}  // namespace korvalen::ui
