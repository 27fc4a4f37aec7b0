// The template dialog's contract, kept by the Win32 dialog run modally. The
// driver acts on it from a timer, which the dialog's own loop runs, so no
// test can hang.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "tests/ui/template_dialog_contract.h"
#include "ui/win32/template_dialog.h"
#include "ui/win32/text.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

using ui::test::DialogFrames;
using ui::test::DialogKey;
using ui::test::OwnerPlace;

// The act for the next dialog, held at namespace scope because a thread timer callback carries no
// user data; Run sets it just before starting the timer.
std::function<void(HWND)> onOpen;

// Runs inside the modal dialog's own loop every 10 ms. Ticks before the dialog exists just return;
// the timer is killed only once a dialog is found, so the act runs at most once per Run. The final
// Cancel is posted so ShowModal always returns and no test waits forever.
void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenTemplateDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    auto act = std::move(onOpen);
    act(dialog);
    // Whatever the act did, the dialog ends.
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Keeps the four edges as they are; for example {10, 20, 110, 220} stays edges, not width and
// height.
ScreenRect Rect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The driver the typed contract suite is instantiated with. dialog_ is set only while the act runs
// inside Run, so every query and user action is meant to be called from the act.
class Win32DialogDriver {
public:
    // Replaces the fixture with one whose settings put the owner at Left -150, 400 or 0, with Top
    // 150. For RightEdge it then moves the owner so its right edge meets the work area's; for
    // example, a work area ending at 1920 and a 500-wide window give left 1420.
    void PlaceOwner(OwnerPlace place) {
        const int left = place == OwnerPlace::LeftOfScreen ? -150 : place == OwnerPlace::Middle ? 400 : 0;
        fixture_ =
            std::make_unique<WindowFixture>("[Position]\r\nLeft=" + std::to_string(left) + "\r\nTop=150\r\n");
        if (place != OwnerPlace::RightEdge) return;
        HWND owner = Owner();
        RECT main{};
        GetWindowRect(owner, &main);
        SetWindowPos(owner, nullptr, WorkArea().right - (main.right - main.left), main.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump(*fixture_->form);
    }

    // acted and act are captured by reference; this holds because ShowModal does not return until
    // the dialog ends, and the act runs during it. Clearing Shown first makes Messages report only
    // this run.
    std::optional<TemplateTexts> Run(const TemplateTexts& initial, const std::function<void()>& act) {
        if (!fixture_) PlaceOwner(OwnerPlace::Middle);
        fixture_->messages.Shown.clear();
        bool acted = false;
        onOpen = [&](HWND dialog) {
            dialog_ = dialog;
            acted = true;
            act();
        };
        SetTimer(nullptr, 0, 10, &ActOnDialog);
        TemplateDialogLogic logic(initial, "TAXI");
        TForm2(Owner(), logic).ShowModal();
        dialog_ = nullptr;
        EXPECT_TRUE(acted);
        return logic.Result();
    }

    // Ending the dialog gives its owner back its input at once.
    bool IsOpen() { return IsWindow(dialog_) && !IsWindowEnabled(Owner()); }
    std::string Title() { return WindowText(dialog_); }
    std::string BoxText(TemplateBox box) { return WindowText(Box(box)); }
    std::optional<TemplateBox> FocusedBox() {
        for (const TemplateBox box : {TemplateBox::Edit1, TemplateBox::Edit2, TemplateBox::Edit3}) {
            if (GetFocus() == Box(box)) return box;
        }
        return std::nullopt;
    }
    // EM_GETSEL gives UTF-16 positions, so the text is widened before slicing; for "ab😀" with the
    // selection 2..4, the slice is the emoji.
    std::string SelectedText() {
        DWORD start = 0, end = 0;
        HWND focused = GetFocus();
        SendMessageW(focused, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const std::wstring text = Wide(WindowText(focused));
        return Utf8(std::wstring_view(text).substr(start, end - start));
    }
    // Through the dialog manager, as Tab moves the focus.
    void UserFocuses(TemplateBox box) {
        // With lParam TRUE, wParam is the control itself, and the dialog manager moves the focus
        // and default button; selecting all then matches what Tab does to an edit box.
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Box(box)), TRUE);
        SendMessageW(Box(box), EM_SETSEL, 0, -1);
    }
    void UserFocusesButton(int button) {
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Button(button)), TRUE);
    }
    // 0x7FFF at both ends puts the caret at the end of any shorter text.
    void UserPressesEnd() { SendMessageW(GetFocus(), EM_SETSEL, 0x7FFF, 0x7FFF); }
    void UserTypes(std::string_view keys) {
        // One WM_CHAR for each UTF-16 unit, with a repeat count of 1.
        for (const wchar_t c : Wide(keys)) SendMessageW(GetFocus(), WM_CHAR, c, 1);
    }
    // As the dialog's loop gets the key, through the dialog navigation.
    void UserPresses(DialogKey key) {
        const WPARAM code = key == DialogKey::Enter ? VK_RETURN : VK_ESCAPE;
        // The message is handed straight to IsDialogMessageW, which turns Enter into the default
        // button's command and Escape into Cancel.
        MSG message{GetFocus(), WM_KEYDOWN, code, 1, 0, {}};
        IsDialogMessageW(dialog_, &message);
    }
    void UserClicks(int button) { SendMessageW(Button(button), BM_CLICK, 0, 0); }
    void UserClosesDialog() { SendMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0); }
    std::vector<DialogMessage> Messages() {
        std::vector<DialogMessage> shown;
        // Only the text, caption and icon pass to the contract; the owner is checked separately by
        // MessagesOwnedByDialog.
        for (const ShownMessage& message : fixture_->messages.Shown)
            shown.push_back({message.Text, message.Caption, static_cast<MessageIcon>(message.Icon)});
        return shown;
    }
    bool MessagesOwnedByDialog() {
        // With no messages shown, this is true.
        return std::all_of(fixture_->messages.Shown.begin(), fixture_->messages.Shown.end(),
                           [this](const ShownMessage& message) { return message.Owner == dialog_; });
    }
    DialogFrames Frames() {
        RECT owner{}, dialog{};
        GetWindowRect(Owner(), &owner);
        GetWindowRect(dialog_, &dialog);
        return {Rect(owner), Rect(dialog), Rect(WorkArea())};
    }

private:
    // Needs fixture_; Run places the owner first if no test did.
    HWND Owner() { return fixture_->form->Handle(); }
    RECT WorkArea() {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // Nearest monitor, so an owner partly off the screen still finds a work area.
        GetMonitorInfoW(MonitorFromWindow(Owner(), MONITOR_DEFAULTTONEAREST), &monitor);
        return monitor.rcWork;
    }
    HWND Box(TemplateBox box) {
        // Any box other than Edit1 or Edit2 maps to Edit3.
        const char* name = box == TemplateBox::Edit1   ? "Edit1"
                           : box == TemplateBox::Edit2 ? "Edit2"
                                                       : "Edit3";
        return GetDlgItem(dialog_, TemplateDialogControlId(name));
    }
    HWND Button(int button) {
        // Any number other than 1 or 2 maps to Button3.
        const char* name = button == 1 ? "Button1" : button == 2 ? "Button2" : "Button3";
        return GetDlgItem(dialog_, TemplateDialogControlId(name));
    }
    static std::string WindowText(HWND window) {
        // One extra unit for the terminator, then trimmed to the count GetWindowTextW copied.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return Utf8(text);
    }

    std::unique_ptr<WindowFixture> fixture_;
    HWND dialog_ = nullptr;
};

}  // namespace
}  // namespace korvalen::ui::win32::test

namespace korvalen::ui::test {
// Runs every contract test in the suite once with this driver, under the prefix Win32.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, TemplateDialogContract, win32::test::Win32DialogDriver);
}  // namespace korvalen::ui::test
