/*
 * Runs the template dialog modally from its resource and connects it to TemplateDialogLogic both
 * ways. DialogProc passes commands and closing to the logic, and the logic calls back through
 * TForm2 to read, set and focus the three boxes, show messages, move the dialog and end it. The
 * TForm2 pointer arrives with WM_INITDIALOG and is kept in DWLP_USER for later messages.
 * openDialog holds the dialog window from its initialisation until WM_DESTROY.
 */
#include "ui/win32/edit_dialog.h"

#include <commctrl.h>

#include <utility>

#include "ui/main_window_logic.h"
#include "ui/win32/hints.h"
#include "ui/win32/message_box.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/text.h"
#include "ui/win32/work_area.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {
namespace {

HWND openDialog = nullptr;

// Reads one box's text: the buffer has room for the terminator and is cut to the length actually
// copied, then converted to UTF-8.
std::string Item(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), length + 1)));
    return Utf8(text);
}

int BoxId(TemplateBox box) {
    switch (box) {
        case TemplateBox::Edit2: return KORVALEN_EDIT2;
        case TemplateBox::Edit3: return KORVALEN_EDIT3;
        // Edit1 shares the fallback, so any value outside the enum also maps to the first box.
        case TemplateBox::Edit1: break;
    }
    return KORVALEN_EDIT1;
}

}  // namespace

TForm2::TForm2(HWND owner, TemplateDialogLogic& logic) : owner_(owner), logic_(logic) {}

void TForm2::ShowModal() {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KORVALEN_TEMPLATE_DIALOG), owner_,
                    &TForm2::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TForm2::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TForm2*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
        self->OnInitDialog();
        // FALSE keeps the dialog manager from setting its own focus, leaving it where the logic's
        // set-up put it.
        return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that come before WM_INITDIALOG find no pointer yet and get the default handling.
    if (!self) return FALSE;
    switch (message) {
        case WM_COMMAND: return self->OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        // Handled here, so the close box reaches the logic as FormClose and not as an IDCANCEL
        // command.
        case WM_CLOSE: self->logic_.FormClose(); return TRUE;
        case WM_DESTROY:
            if (self->hints_) DestroyWindow(self->hints_);
            openDialog = nullptr;
            return FALSE;
        default: return FALSE;
    }
}

void TForm2::OnInitDialog() {
    openDialog = dialog_;
    // The limits stop typing only: a longer template from the settings file
    // is still shown whole.
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        // Controls with a MaxLength of 0 get no limit set.
        if (control.MaxLength == 0) continue;
        SendDlgItemMessageW(dialog_, TemplateDialogControlId(control.Name), EM_SETLIMITTEXT,
                            static_cast<WPARAM>(control.MaxLength), 0);
    }
    CreateHints();
    // Limits and hints exist before FormCreate and FormShow, so the logic works on a fully set-up
    // dialog.
    logic_.FormCreate(*this);
    logic_.FormShow();
}

void TForm2::CreateHints() {
    hints_ = CreateHintWindow(dialog_);
    if (!hints_) return;
    // Only the boxes show hints; the help button's stays unshown.
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        if (control.Hint.empty()) continue;
        // The tooltip keeps its own copy of the text.
        const std::wstring text = Wide(control.Hint);
        AddWindowHint(hints_, dialog_, GetDlgItem(dialog_, TemplateDialogControlId(control.Name)),
                      text.c_str());
    }
}

// True when the command was the dialog's.
bool TForm2::OnCommand(int id, int code) {
    if (code == EN_CHANGE) {
        // An EN_CHANGE caused by SetBoxText is swallowed here, so the logic hears only the user's
        // edits; it is still reported as handled.
        if (settingText_) return true;
        for (const TemplateBox box : {TemplateBox::Edit1, TemplateBox::Edit2, TemplateBox::Edit3}) {
            if (BoxId(box) != id) continue;
            DWORD caret = 0;
            // With wParam 0, EM_GETSEL writes only the selection's end, which serves as the caret.
            SendDlgItemMessageW(dialog_, id, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
            logic_.EditChange(box, Item(dialog_, id), caret);
        }
        return true;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDOK: logic_.Button1Click(); return true;
        case KORVALEN_BUTTON3: logic_.Button3Click(); return true;
        case KORVALEN_BUTTON2: logic_.Button2Click(); return true;
        case IDCANCEL: logic_.FormKeyDown(vk::Escape); return true;  // the close box is WM_CLOSE
        default: return false;
    }
}

TemplateTexts TForm2::Texts() const {
    return {Item(dialog_, KORVALEN_EDIT1), Item(dialog_, KORVALEN_EDIT2), Item(dialog_, KORVALEN_EDIT3)};
}

void TForm2::SetBoxText(TemplateBox box, std::string_view text) {
    HWND edit = GetDlgItem(dialog_, BoxId(box));
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // SetWindowTextW sends EN_CHANGE before it returns, and settingText_ keeps that from reaching
    // the logic; the selection read before is then put back.
    settingText_ = true;
    SetWindowTextW(edit, Wide(text).c_str());
    settingText_ = false;
    SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
}

void TForm2::PlaceCaret(TemplateBox box, std::size_t caret) {
    SendDlgItemMessageW(dialog_, BoxId(box), EM_SETSEL, caret, static_cast<LPARAM>(caret));
}

void TForm2::FocusBox(TemplateBox box) {
    HWND edit = GetDlgItem(dialog_, BoxId(box));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

void TForm2::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    win32::ShowMessage(dialog_, text, caption, icon);
}

ScreenRect TForm2::OwnerFrame() const {
    RECT frame{};
    HWND owner = GetWindow(dialog_, GW_OWNER);
    // Without an owner, the dialog's own frame stands in.
    GetWindowRect(owner ? owner : dialog_, &frame);
    return ScreenRectOf(frame);
}

ScreenRect TForm2::DialogFrame() const {
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    return ScreenRectOf(frame);
}

ScreenRect TForm2::WorkAreaOf(ScreenRect frame) const {
    return win32::WorkAreaOf(frame);
}

void TForm2::MoveDialog(std::int32_t left, std::int32_t top) {
    SetWindowPos(dialog_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The exit code follows the logic's result: IDOK when it holds a result, IDCANCEL otherwise.
void TForm2::EndDialog() {
    ::EndDialog(dialog_, logic_.Result() ? IDOK : IDCANCEL);
}

HWND OpenTemplateDialog() {
    return openDialog;
}

int TemplateDialogControlId(std::string_view name) {
    // Button1 maps to IDOK, so Enter in the dialog presses it.
    static constexpr std::pair<std::string_view, int> ids[] = {
        {"Edit1", KORVALEN_EDIT1},     {"Edit2", KORVALEN_EDIT2},   {"Edit3", KORVALEN_EDIT3},
        {"Label1", KORVALEN_LABEL1},   {"Label2", KORVALEN_LABEL2}, {"Label3", KORVALEN_LABEL3},
        {"Button3", KORVALEN_BUTTON3}, {"Button1", IDOK},           {"Button2", KORVALEN_BUTTON2},
    };
    for (const auto& [control, id] : ids) {
        if (control == name) return id;
    }
    return 0;
}

}  // namespace korvalen::ui::win32
