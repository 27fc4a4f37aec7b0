// The view's contract, kept by the Win32 window.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "tests/ui/view_contract.h"
#include "ui/win32/text.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

class Win32Driver {
public:
    void Open(const std::string& settings) { fixture_ = std::make_unique<WindowFixture>(settings); }
    MainWindowLogic& Logic() { return Form().Logic(); }
    MainWindowView& View() { return Form().View(); }
    int Redraws() { return Form().RedrawRequests(); }
    int Slider() { return static_cast<int>(SendMessageW(Controls().TrackBar1, TBM_GETPOS, 0, 0)); }
    int Remap() { return static_cast<int>(SendMessageW(Controls().ComboBoxEx1, CB_GETCURSEL, 0, 0)); }
    std::string AngleText() {
        wchar_t text[64] = {};
        GetWindowTextW(Controls().ComboBox1, text, 64);
        return Utf8(text);
    }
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
        for (int step = 0; step < RemapItemCount && Remap() != index; ++step)
            Key(GetFocus(), Remap() < index ? VK_DOWN : VK_UP);
    }
    void UserTypesAngle(std::string_view keys) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(Controls().ComboBox1, &info));
        SetFocus(info.hwndItem);
        SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
        for (const char key : keys) {
            PostMessageW(info.hwndItem, WM_CHAR, key == '\b' ? VK_BACK : static_cast<WPARAM>(key), 1);
            Pump(Form());
        }
    }
    void UserClicksRadio(int mode) {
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

private:
    TForm1& Form() { return *fixture_->form; }
    const TForm1::ControlHandles& Controls() { return Form().Controls(); }
    // Down and up, through the window's own loop step.
    void Key(HWND target, WPARAM key) {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        Pump(Form());
    }

    std::unique_ptr<WindowFixture> fixture_;
};

}  // namespace
}  // namespace korvalen::ui::win32::test

namespace korvalen::ui::test {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ViewContract, win32::test::Win32Driver);
}  // namespace korvalen::ui::test
