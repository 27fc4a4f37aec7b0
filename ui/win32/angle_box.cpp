/*
 * Builds and runs the editable angle combo box. Create places it, fills its list and subclasses
 * the edit box inside it, and OnCommand turns the box's notifications into the text the owner
 * should act on. EditProc sets typing_ only while a printable character goes into the edit box,
 * and the CBN_EDITCHANGE that character causes arrives during that call, so Complete runs only for
 * typed characters.
 */
#include "ui/win32/angle_box.h"

#include <commctrl.h>

#include "ui/win32/text.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {
namespace {

constexpr int ItemHeight = AngleBoxDropDown.ItemHeight;

// The buffer has one extra character for the terminator and is then cut to the count
// GetWindowTextW really copied, so an empty window gives an empty string.
std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

}  // namespace

void AngleBox::Create(HWND window, int id, HFONT font) {
    const ControlRect& place = MainWindowLayout.Control("ComboBox1").Place;
    // A combo box's height includes its dropped-down list.
    box_ = CreateWindowExW(
        0, WC_COMBOBOXW, L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP |
            WS_GROUP,
        place.X, place.Y, place.Width, place.Height + AngleBoxDropDown.VisibleItems * ItemHeight + 2, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!box_) return;
    if (font) SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const std::string_view item : AngleBoxDropDown.Items) {
        SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    SendMessageW(box_, CB_SETITEMHEIGHT, 0, ItemHeight);
    SetWindowTextW(box_, Wide(AngleBoxDropDown.Text).c_str());
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // If the combo box's info cannot be read, edit_ stays null, the subclass is never installed,
    // and no completion ever runs.
    if (GetComboBoxInfo(box_, &info)) edit_ = info.hwndItem;
    // The subclass keeps this pointer, so the AngleBox must stay at its address for as long as the
    // edit box lives.
    if (edit_) SetWindowSubclass(edit_, &AngleBox::EditProc, 2, reinterpret_cast<DWORD_PTR>(this));
}

std::string AngleBox::Text() const {
    return Utf8(WindowText(box_));
}

void AngleBox::SetText(std::string_view text) {
    SetWindowTextW(box_, Wide(text).c_str());
}

bool AngleBox::Focused() const {
    HWND focus = GetFocus();
    return focus && (focus == box_ || IsChild(box_, focus));
}

std::optional<std::string> AngleBox::OnCommand(WORD code) {
    if (code == CBN_EDITCHANGE) {
        // Removing, pasting or selecting text also gives CBN_EDITCHANGE, but only a typed
        // character completes; the new text is reported in each case.
        if (typing_) Complete();
        return Text();
    }
    if (code != CBN_SELCHANGE) return std::nullopt;
    // The edit box takes the picked item's text only after this notification.
    const LRESULT index = SendMessageW(box_, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return std::nullopt;
    wchar_t item[8] = {};
    // An item of eight or more characters would not fit the buffer with its terminator, so such a
    // selection is not reported.
    if (SendMessageW(box_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= 8) return std::nullopt;
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
    SetWindowTextW(box_, item);
    return Text();
}

void AngleBox::Complete() {
    const std::wstring typed = WindowText(box_);
    if (typed.empty()) return;
    DWORD start = 0, end = 0;
    SendMessageW(box_, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end != typed.size()) return;  // typing inside the text
    // With -1, CB_FINDSTRING searches the whole list from its start for the first item beginning
    // with the typed text, ignoring case.
    const LRESULT found =
        SendMessageW(box_, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    if (found == CB_ERR) return;
    const LRESULT length = SendMessageW(box_, CB_GETLBTEXTLEN, static_cast<WPARAM>(found), 0);
    if (length <= static_cast<LRESULT>(typed.size())) return;
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(found), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    SetWindowTextW(box_, item.c_str());
    // Selects from the end of the typed part to the text's end (-1): with "1" typed and an item
    // "180" found, the text becomes "180" with "80" selected, so the next typed character replaces
    // it.
    SendMessageW(box_, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
}

// The box reports each change of its text while the edit box handles the
// message that made it. Wine's edit box reports Ctrl+A's selection as a
// change; control characters (Backspace, Ctrl+A, Ctrl+Backspace) type nothing.
LRESULT CALLBACK AngleBox::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<AngleBox*>(data);
    if (message != WM_CHAR || wParam < 0x20 || wParam == 0x7F)
        return DefSubclassProc(edit, message, wParam, lParam);
    self->typing_ = true;
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    self->typing_ = false;
    return result;
}

}  // namespace korvalen::ui::win32
