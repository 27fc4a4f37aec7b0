// The view's contract, kept by the Win32 window.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "tests/ui/view_contract.h"
#include "ui/win32/text.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

// Drives the main window through its messages, the way the view contract asks; window_ keeps the
// handle so Shown can tell which boxes the main window owned.
class Win32Driver {
public:
    void Open(const std::string& settings) {
        // The old fixture goes first: its Messages destructor clears the observer, and doing that
        // after the new one exists would stop the new one from recording.
        fixture_.reset();
        fixture_ = std::make_unique<WindowFixture>(settings);
        window_ = Form().Handle();
    }
    MainWindowLogic& Logic() { return Form().Logic(); }
    MainWindowView& View() { return Form().View(); }
    int Redraws() { return Form().RedrawRequests(); }
    int Slider() { return static_cast<int>(SendMessageW(Controls().TrackBar1, TBM_GETPOS, 0, 0)); }
    // CB_GETCURSEL gives -1 when nothing is selected.
    int Remap() { return static_cast<int>(SendMessageW(Controls().ComboBoxEx1, CB_GETCURSEL, 0, 0)); }
    std::string AngleText() {
        wchar_t text[64] = {};
        GetWindowTextW(Controls().ComboBox1, text, 64);
        return Utf8(text);
    }
    // Radio buttons are numbered from 1; 0 means none is checked.
    int CheckedRadio() {
        for (int i = 0; i < 3; ++i) {
            if (SendMessageW(Controls().RadioButtons[static_cast<std::size_t>(i)], BM_GETCHECK, 0, 0) ==
                BST_CHECKED)
                return i + 1;
        }
        return 0;
    }

    void UserStepsSliderRight() { Key(Controls().TrackBar1, VK_RIGHT); }
    // By the arrow keys on the closed list, as a user picks without the mouse.
    void UserPicksRemap(int index) {
        SetFocus(Controls().ComboBoxEx1);
        // At most RemapItemCount steps, each re-reading the selection, so an index that cannot be
        // reached ends the loop instead of stepping forever.
        for (int step = 0; step < RemapItemCount && Remap() != index; ++step)
            Key(GetFocus(), Remap() < index ? VK_DOWN : VK_UP);
    }
    void UserTypesAngle(std::string_view keys) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(Controls().ComboBox1, &info));
        SetFocus(info.hwndItem);
        SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
        // Each key is posted and pumped before the next, so the window handles it in order, as
        // with real typing.
        for (const char key : keys) {
            PostMessageW(info.hwndItem, WM_CHAR, key == '\b' ? VK_BACK : static_cast<WPARAM>(key), 1);
            Pump(Form());
        }
    }
    void UserClicksRadio(int mode) {
        // mode counts from 1, so mode 1 clicks RadioButtons[0].
        SendMessageW(Controls().RadioButtons[static_cast<std::size_t>(mode - 1)], BM_CLICK, 0, 0);
        Pump(Form());
    }
    void UserClicksCopy() {
        SendMessageW(Controls().Button1, BM_CLICK, 0, 0);
        Pump(Form());
    }
    void FocusSlider() { SetFocus(Controls().TrackBar1); }
    void PressKey(std::uint16_t key) { Key(GetFocus(), key); }
    std::vector<std::string> Clipboard() { return fixture_->copied; }
    int Messages() { return static_cast<int>(fixture_->messages.Shown.size()); }
    void UserClicksRandom() {
        SendMessageW(Controls().Button2, BM_CLICK, 0, 0);
        Pump(Form());
    }
    void FocusButton(std::string_view name) {
        SetFocus(name == "Button1" ? Controls().Button1 : Controls().Button2);
    }
    void PressEnter() { Key(GetFocus(), VK_RETURN); }
    // Held in this thread's keyboard state, as GetKeyState sees them; with
    // Alt, a system key.
    void PressKeyWith(std::uint16_t key, unsigned modifiers) {
        // The state is saved and restored around the key, so held modifiers never leak into later
        // tests; 0x80 is the bit GetKeyState reports as down.
        BYTE saved[256], held[256];
        GetKeyboardState(saved);
        GetKeyboardState(held);
        if (modifiers & ModAlt) held[VK_MENU] = 0x80;
        if (modifiers & ModCtrl) held[VK_CONTROL] = 0x80;
        if (modifiers & ModShift) held[VK_SHIFT] = 0x80;
        SetKeyboardState(held);
        Key(GetFocus(), key, modifiers & ModAlt ? WM_SYSKEYDOWN : WM_KEYDOWN);
        SetKeyboardState(saved);
    }
    bool Closed() { return !fixture_->form->Alive(); }
    bool Minimised() { return IsIconic(Form().Handle()); }
    WindowPlace Place() {
        RECT frame{};
        GetWindowRect(Form().Handle(), &frame);
        return {frame.left, frame.top};
    }
    void UserMovesWindow(WindowPlace place) {
        SetWindowPos(Form().Handle(), nullptr, place.Left, place.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Pump(Form());
    }
    void ClipboardFails() { fixture_->clipboardWorks = false; }
    void MakeSettingsReadOnly() {
        SetFileAttributesW(Wide(fixture_->folder.Path() + "Settings.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    void UserClosesWindow() {
        // Does nothing once the window has ended, so SavedSettings also works after a test has
        // closed it.
        if (!fixture_->form->Alive()) return;
        PostMessageW(Form().Handle(), WM_CLOSE, 0, 0);
        Pump(Form());
    }
    std::string SavedSettings() {
        // The file is read only after the window has been closed.
        UserClosesWindow();
        return fixture_->folder.Read("Settings.ini");
    }
    std::vector<ui::test::ShownBox> Shown() {
        std::vector<ui::test::ShownBox> shown;
        for (const ShownMessage& message : fixture_->messages.Shown) {
            shown.push_back({message.Text, message.Caption, static_cast<MessageIcon>(message.Icon),
                             message.Owner == window_});
        }
        return shown;
    }
    std::string ProgramFileName() { return "korvalen_win32_tests.exe"; }
    std::string SettingsFilePath() { return fixture_->folder.Path() + "Settings.ini"; }

private:
    TForm1& Form() { return *fixture_->form; }
    const TForm1::ControlHandles& Controls() { return Form().Controls(); }
    // Down and up, through the window's own loop step.
    void Key(HWND target, WPARAM key, UINT message = WM_KEYDOWN) {
        // The key-up lParam 0xC0000001 is a repeat count of 1 with the previous-state and
        // transition bits set, as for a real release.
        PostMessageW(target, message, key, 1);
        PostMessageW(target, message == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP, key,
                     static_cast<LPARAM>(0xC0000001));
        Pump(Form());
    }

    std::unique_ptr<WindowFixture> fixture_;
    HWND window_ = nullptr;
};

}  // namespace
}  // namespace korvalen::ui::win32::test

namespace korvalen::ui::test {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ViewContract, win32::test::Win32Driver);
}  // namespace korvalen::ui::test
