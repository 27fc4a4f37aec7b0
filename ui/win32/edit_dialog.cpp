#include "ui/win32/edit_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "core/cp1251.h"
#include "ui/template_dialog_logic.h"
#include "ui/win32/hints.h"
#include "ui/win32/message_box.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/text.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {
namespace {

struct DialogData {
    TemplateTexts Texts;
    std::string DialogModelName;
    HWND Hints = nullptr;
    bool Fitting = false;  // the text is being put back into the code page
};

HWND openDialog = nullptr;

std::wstring ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), length + 1)));
    return text;
}

std::string Item(HWND dialog, int id) {
    return Utf8(ItemText(dialog, id));
}

void CentreOnOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT outer{}, mine{};
    if (!owner || !GetWindowRect(owner, &outer) || !GetWindowRect(dialog, &mine)) return;
    const LONG width = mine.right - mine.left, height = mine.bottom - mine.top;
    LONG x = (outer.left + outer.right) / 2 - width / 2;
    LONG y = (outer.top + outer.bottom) / 2 - height / 2;
    // Whole within the work area of the monitor it opens on, as Windows keeps
    // a centred dialog; a main window at the screen's edge would push it off.
    const RECT centred{x, y, x + width, y + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&centred, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // Too wide or too tall for it, its top left corner, with the caption, stays on it.
        x = std::max(work.left, std::min(x, work.right - width));
        y = std::max(work.top, std::min(y, work.bottom - height));
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateHints(HWND dialog) {
    HWND hints = CreateHintWindow(dialog);
    if (!hints) return nullptr;
    // Only the boxes show hints; the help button's stays unshown.
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        if (control.Hint.empty()) continue;
        // The tooltip keeps its own copy of the text.
        const std::wstring text = Wide(control.Hint);
        AddWindowHint(hints, dialog, GetDlgItem(dialog, TemplateDialogControlId(control.Name)), text.c_str());
    }
    return hints;
}

// What is typed is what the code page can hold: '?' for the rest.
void FitToCodePage(HWND dialog, int id, DialogData& data) {
    const std::string text = Item(dialog, id);
    const std::string fitted = FitToCp1251(text);
    if (fitted == text) return;
    HWND box = GetDlgItem(dialog, id);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    data.Fitting = true;
    SetWindowTextW(box, Wide(fitted).c_str());
    data.Fitting = false;
    SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(end));
}

TemplateTexts Boxes(HWND dialog) {
    return {Item(dialog, KORVALEN_EDIT1), Item(dialog, KORVALEN_EDIT2), Item(dialog, KORVALEN_EDIT3)};
}

int BoxId(TemplateBox box) {
    switch (box) {
        case TemplateBox::Edit1: return KORVALEN_EDIT1;
        case TemplateBox::Edit2: return KORVALEN_EDIT2;
        case TemplateBox::Edit3: return KORVALEN_EDIT3;
    }
    return KORVALEN_EDIT1;
}

// "Да": a rejected entry leaves the dialog open with the focus on its box.
void Button1Click(HWND dialog, DialogData& data) {
    const TemplateTexts texts = Boxes(dialog);
    const TemplateVerdict verdict = TemplateDialogLogic::Button1Click(texts);
    if (!verdict.Accepted) {
        ShowMessage(dialog, verdict.Message.Text, verdict.Message.Caption, verdict.Message.Icon);
        // Selected, so typing replaces the wrong entry.
        HWND box = GetDlgItem(dialog, BoxId(verdict.Focus));
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        return;
    }
    data.Texts = texts;
    EndDialog(dialog, IDOK);
}

void Button3Click(HWND dialog, const DialogData& data) {
    const DialogMessage help = TemplateDialogLogic::Button3Click(Boxes(dialog), data.DialogModelName);
    ShowMessage(dialog, help.Text, help.Caption, help.Icon);
}

void InitDialog(HWND dialog, DialogData& data) {
    openDialog = dialog;
    // The limits stop typing only: a longer template from the
    // settings file is still shown whole.
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        if (control.MaxLength == 0) continue;
        SendDlgItemMessageW(dialog, TemplateDialogControlId(control.Name), EM_SETLIMITTEXT,
                            static_cast<WPARAM>(control.MaxLength), 0);
    }
    data.Fitting = true;
    SetDlgItemTextW(dialog, KORVALEN_EDIT1, Wide(data.Texts.Template).c_str());
    SetDlgItemTextW(dialog, KORVALEN_EDIT2, Wide(data.Texts.Remap).c_str());
    SetDlgItemTextW(dialog, KORVALEN_EDIT3, Wide(data.Texts.Angle).c_str());
    data.Fitting = false;
    data.Hints = CreateHints(dialog);
    CentreOnOwner(dialog);
    // Its text selected, as a dialog gives the focus to a box, so
    // typing replaces the template.
    SetFocus(GetDlgItem(dialog, KORVALEN_EDIT1));
    SendDlgItemMessageW(dialog, KORVALEN_EDIT1, EM_SETSEL, 0, -1);
}

// True when the command was the dialog's.
bool OnCommand(HWND dialog, DialogData& data, int id, int code) {
    if (code == EN_CHANGE && !data.Fitting) {
        FitToCodePage(dialog, id, data);
        return true;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDOK: Button1Click(dialog, data); return true;
        case KORVALEN_BUTTON3: Button3Click(dialog, data); return true;
        case IDCANCEL:  // Esc and the close box
        case KORVALEN_BUTTON2: EndDialog(dialog, IDCANCEL); return true;
        default: return false;
    }
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            InitDialog(dialog, *reinterpret_cast<DialogData*>(lParam));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            return data && OnCommand(dialog, *data, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_DESTROY:
            if (data && data->Hints) DestroyWindow(data->Hints);
            openDialog = nullptr;
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

std::optional<TemplateTexts> RunTemplateDialog(HWND owner, const TemplateTexts& texts,
                                               std::string_view modelName) {
    DialogData data{texts, std::string(modelName)};
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KORVALEN_TEMPLATE_DIALOG), owner,
                        &DialogProc, reinterpret_cast<LPARAM>(&data));
    if (result != IDOK) return std::nullopt;
    return data.Texts;
}

HWND OpenTemplateDialog() {
    return openDialog;
}

int TemplateDialogControlId(std::string_view name) {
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
