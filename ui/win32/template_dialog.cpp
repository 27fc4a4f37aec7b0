#include "ui/win32/template_dialog.h"

#include <commctrl.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ui/accessible_names.h"
#include "ui/main_window_logic.h"
#include "ui/win32/accessibility.h"
#include "ui/win32/hints.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text.h"
#include "ui/win32/work_area.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {
namespace {

HWND openDialog = nullptr;

std::wstring WideItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), length + 1)));
    return text;
}

std::string Item(HWND dialog, int id) {
    return Utf8(WideItem(dialog, id));
}

// A character outside the basic plane is typed as two WM_CHARs, and the box
// reports the first half on its own: it is one character once the second
// has come.
bool HoldsHalfACharacter(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool lowNext = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (high && !lowNext) return true;
        if (high) ++i;
    }
    return false;
}

// The dialog's controls: each one's identifier and window class, with the
// style the dialog manager needs of it. "Да" is IDOK, so Enter in an edit
// box presses it; Esc sends IDCANCEL.
enum ControlId : int {
    Edit1Id = 1001,
    Edit2Id,
    Edit3Id,
    Label1Id = 1011,
    Label2Id,
    Label3Id,
    Button3Id = 1021,
    Button2Id,
    Button1Id = IDOK,
};
enum class Kind : WORD { Button = 0x0080, Edit = 0x0081, Static = 0x0082 };
struct DialogControl {
    std::string_view Name;
    int Id;
    Kind Class;
    DWORD Style;
};
constexpr DWORD BoxStyle = WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD ButtonStyle = WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
// Clipped by their neighbours, so that no label paints over the box or
// button it touches.
constexpr DWORD LabelStyle = WS_CLIPSIBLINGS | SS_LEFT;
constexpr DialogControl Controls[] = {
    {"Edit1", Edit1Id, Kind::Edit, BoxStyle},
    {"Edit2", Edit2Id, Kind::Edit, BoxStyle},
    {"Edit3", Edit3Id, Kind::Edit, BoxStyle},
    {"Label1", Label1Id, Kind::Static, LabelStyle},
    {"Label2", Label2Id, Kind::Static, LabelStyle},
    {"Label3", Label3Id, Kind::Static, LabelStyle},
    {"Button3", Button3Id, Kind::Button, ButtonStyle},
    {"Button1", Button1Id, Kind::Button, ButtonStyle | BS_DEFPUSHBUTTON},
    {"Button2", Button2Id, Kind::Button, ButtonStyle},
};

const DialogControl& ControlNamed(std::string_view name) {
    for (const DialogControl& control : Controls) {
        if (control.Name == name) return control;
    }
    return Controls[0];
}

int BoxId(TemplateBox box) {
    switch (box) {
        case TemplateBox::Edit2: return Edit2Id;
        case TemplateBox::Edit3: return Edit3Id;
        case TemplateBox::Edit1: break;
    }
    return Edit1Id;
}

// A dialog template in memory, as the dialog manager reads one: 16-bit
// words, each control's record starting on a 32-bit boundary.
class DialogTemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(std::string_view utf8) {
        for (const wchar_t c : Wide(utf8)) Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignTo32Bits() {
        if (words_.size() % 2) Word(0);
    }
    const std::vector<WORD>& Words() const { return words_; }

private:
    std::vector<WORD> words_;
};

// The description's pixels, at the design density, in dialog units: with
// its font, 8-point MS Sans Serif, a unit measures 428/218 pixels across
// and 74/35 down there, so the dialog scales with the screen's density and
// its font by itself.
short AcrossUnits(int pixels) {
    return static_cast<short>(std::lround(pixels * 218.0 / TemplateDialogLayout.ClientWidth));
}
short DownUnits(int pixels) {
    return static_cast<short>(std::lround(pixels * 35.0 / TemplateDialogLayout.ClientHeight));
}

// The extended dialog template of TemplateDialogLayout: the controls with
// a tab stop in the order Tab walks them, then the labels, lowest in the
// z-order.
std::vector<WORD> DialogTemplate() {
    std::vector<const ControlLayout*> order = TemplateDialogLayout.TabOrder();
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        if (control.TabOrder == 0) order.push_back(&control);
    }
    DialogTemplateWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // an extended template
    out.Dword(0);      // help
    out.Dword(WS_EX_TOOLWINDOW);
    out.Dword(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    out.Word(static_cast<WORD>(order.size()));
    for (const int value : {0, 0, 218, 35}) out.Word(static_cast<WORD>(value));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(TemplateDialogLayout.Title);
    out.Word(static_cast<WORD>(std::lround(WindowFont.PixelHeight * 72.0 / TemplateDialogDotsPerInch)));
    out.Word(FW_NORMAL);
    out.Word(MAKEWORD(FALSE, RUSSIAN_CHARSET));  // not italic; Cyrillic
    out.Text(WindowFont.Family);
    for (const ControlLayout* described : order) {
        const DialogControl& control = ControlNamed(described->Name);
        out.AlignTo32Bits();
        out.Dword(0);  // help
        out.Dword(0);  // extended style
        out.Dword(WS_CHILD | WS_VISIBLE | control.Style);
        out.Word(static_cast<WORD>(AcrossUnits(described->Place.X)));
        out.Word(static_cast<WORD>(DownUnits(described->Place.Y)));
        out.Word(static_cast<WORD>(AcrossUnits(described->Place.Width)));
        out.Word(static_cast<WORD>(DownUnits(described->Place.Height)));
        out.Dword(static_cast<DWORD>(control.Id));
        out.Word(0xFFFF);
        out.Word(static_cast<WORD>(control.Class));
        out.Text(described->Caption);
        out.Word(0);  // no creation data
    }
    return out.Words();
}

// What a screen reader is told of each control: its name, and its hint and
// limit.
void NameForScreenReaders(HWND dialog) {
    for (const ControlLayout& control : TemplateDialogLayout.Controls) {
        AccessibleTexts texts{
            [name = Wide(AccessibleName(TemplateDialogLayout, control.Name))] { return name; }, {}, {}};
        if (const std::string description = AccessibleDescription(control); !description.empty())
            texts.Description = [wide = Wide(description)] { return wide; };
        NameAccessible(GetDlgItem(dialog, TemplateDialogControlId(control.Name)), std::move(texts));
    }
}

}  // namespace

TForm2::TForm2(HWND owner, TemplateDialogLogic& logic) : owner_(owner), logic_(logic) {}

void TForm2::ShowModal() {
    const std::vector<WORD> made = DialogTemplate();
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(made.data()), owner_,
                            &TForm2::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TForm2::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TForm2*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
        self->OnInitDialog();
        return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
        case WM_COMMAND: return self->OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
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
        if (control.MaxLength == 0) continue;
        SendDlgItemMessageW(dialog_, TemplateDialogControlId(control.Name), EM_SETLIMITTEXT,
                            static_cast<WPARAM>(control.MaxLength), 0);
    }
    CreateHints();
    NameForScreenReaders(dialog_);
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
        if (settingText_) return true;
        for (const TemplateBox box : {TemplateBox::Edit1, TemplateBox::Edit2, TemplateBox::Edit3}) {
            if (BoxId(box) != id) continue;
            const std::wstring text = WideItem(dialog_, id);
            if (HoldsHalfACharacter(text)) continue;
            DWORD caret = 0;
            SendDlgItemMessageW(dialog_, id, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
            logic_.EditChange(box, Utf8(text), caret);
        }
        return true;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
        case Button1Id: logic_.Button1Click(); return true;
        case Button3Id: logic_.Button3Click(); return true;
        case Button2Id: logic_.Button2Click(); return true;
        case IDCANCEL: logic_.FormKeyDown(vk::Escape); return true;  // the close box is WM_CLOSE
        default: return false;
    }
}

TemplateTexts TForm2::Texts() const {
    return {Item(dialog_, BoxId(TemplateBox::Edit1)), Item(dialog_, BoxId(TemplateBox::Edit2)),
            Item(dialog_, BoxId(TemplateBox::Edit3))};
}

void TForm2::SetBoxText(TemplateBox box, std::string_view text) {
    HWND edit = GetDlgItem(dialog_, BoxId(box));
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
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

void TForm2::EndDialog() {
    ::EndDialog(dialog_, logic_.Result() ? IDOK : IDCANCEL);
}

HWND OpenTemplateDialog() {
    return openDialog;
}

int TemplateDialogControlId(std::string_view name) {
    for (const DialogControl& control : Controls) {
        if (control.Name == name) return control.Id;
    }
    return 0;
}

}  // namespace korvalen::ui::win32
