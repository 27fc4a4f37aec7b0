#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace korvalen::ui::win32 {

// The angle box (ComboBox1): an editable list of the four right angles.
// Typed text is completed against the items, the completed part selected so
// typing goes on over it. Only a typed character completes: removing,
// pasting or selecting text (Ctrl+A) leaves the text as it is.
class AngleBox {
public:
    // Made as the window's control id at its described place.
    void Create(HWND window, int id, HFONT font);
    HWND Box() const { return box_; }
    HWND Edit() const { return edit_; }  // the edit box inside it

    std::string Text() const;
    // Sends no notification, so ComboBox1Change does not run.
    void SetText(std::string_view text);
    bool Focused() const;

    // A notification from the box: the text ComboBox1Change is to have, if
    // the user changed it.
    std::optional<std::string> OnCommand(WORD code);

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void Complete();

    HWND box_ = nullptr;
    HWND edit_ = nullptr;
    bool typing_ = false;  // a typed character is being put into the edit box
};

}  // namespace korvalen::ui::win32
