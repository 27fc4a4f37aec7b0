#pragma once

#include <windows.h>

#include <string_view>

#include "ui/template_dialog_logic.h"
#include "ui/template_dialog_view.h"

namespace korvalen::ui::win32 {

// The template dialog: a dialog made at run time from TemplateDialogLayout,
// with every event handed to TemplateDialogLogic, which decides. Made for
// one use, run modally over owner.
class TForm2 : private TemplateDialogView {
public:
    TForm2(HWND owner, TemplateDialogLogic& logic);
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // Returns once the logic has ended the dialog.
    void ShowModal();
    HWND Handle() const { return dialog_; }
    TemplateDialogView& View() { return *this; }

private:
    // TemplateDialogView
    TemplateTexts Texts() const override;
    void SetBoxText(TemplateBox box, std::string_view text) override;
    void PlaceCaret(TemplateBox box, std::size_t caret) override;
    void FocusBox(TemplateBox box) override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    ScreenRect OwnerFrame() const override;
    ScreenRect DialogFrame() const override;
    ScreenRect WorkAreaOf(ScreenRect frame) const override;
    void MoveDialog(std::int32_t left, std::int32_t top) override;
    void EndDialog() override;

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog();
    bool OnCommand(int id, int code);
    void CreateHints();

    HWND owner_;
    TemplateDialogLogic& logic_;
    HWND dialog_ = nullptr;
    HWND hints_ = nullptr;
    bool settingText_ = false;  // a box's text is being set from code
};

// The dialog's window while it is open, for tests that drive it.
HWND OpenTemplateDialog();

// The identifier of a control the dialog's description names; 0 for none.
int TemplateDialogControlId(std::string_view name);

}  // namespace korvalen::ui::win32
