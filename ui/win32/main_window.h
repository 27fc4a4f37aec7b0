#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/random.h"
#include "core/random_choice.h"
#include "core/selection.h"
#include "core/settings.h"
#include "ui/win32/gdi.h"
#include "ui/win32/picture_set.h"

namespace korvalen::ui::win32 {

// What the main window takes from outside, so tests can give their own.
struct WindowEnvironment {
    std::string ProgramDir;  // the program's folder, UTF-8, ending in a separator
    std::uint32_t Seed = 0;  // for the one random generator
    // Puts the line on the clipboard; false when the clipboard cannot be had.
    std::function<bool(HWND owner, std::string_view line)> PutOnClipboard;
};

// The main window: picture box, slider, remap list, angle box, buttons.
class TForm1 {
public:
    // The client area as designed, in pixels on every screen.
    static constexpr int ClientWidth = 162;
    static constexpr int ClientHeight = 311;

    // Creates the window and its controls, hidden, and runs the creation
    // sequence (settings, pictures, controls in step with them).
    explicit TForm1(WindowEnvironment environment);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }
    bool Alive() const { return window_ != nullptr; }
    void Show();

    // The key preview: the message loop hands every key message here before
    // the dialog navigation and the focused control see it; nothing is
    // consumed. True when the message was for this window.
    bool PreviewKey(const MSG& message);
    // Enter on a focused push button presses it, as in any Windows dialog.
    bool PressFocusedButton(const MSG& message);

    const SelectionState& State() const { return state_; }
    const PictureSet& Pictures() const { return pictures_; }
    const RecentPicks& Recent() const { return recentPicks_; }

    struct ControlHandles {
        HWND ComboBox1, Button3, Button1, TrackBar1, ComboBoxEx1;
        std::array<HWND, 3> RadioButtons;
        HWND Panel1, Button2, Hints;
    };
    const ControlHandles& Controls() const { return controls_; }
    RECT SpeedButton1Rect() const { return SpeedButton1Place; }
    // The hint a control shows now: its own, or the window's when it has none.
    std::string HintFor(HWND control) const;

    void InitialiseMainWindow();
    void FormDestroy();
    void FormKeyDown(WPARAM key);
    void FormMouseMove(int x, int y);
    void FormPaint(HDC dc);

    void TrackBar1Change();
    void ComboBoxEx1Change();
    void ComboBox1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button1Click();
    void Button1MouseMove();
    void Button2Click();
    void Button3Click();
    void Button3MouseMove();
    void SpeedButton1Click();
    void ShowAbout();
    void EditTemplate();

    void RedrawModelView();
    void Close();

    // The window procedures of the window's classes (RegisterWindowClasses).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static constexpr RECT SpeedButton1Place{136, 36, 151, 51};

    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control, WORD code);
    LRESULT OnNotify(const NMHDR& header);

    void CreateControls();
    void CreateHints();
    void LoadSettings();
    void SaveSettings();
    std::optional<WindowPlace> CurrentPlace() const;

    // The slider, moved from code: clamped, and TrackBar1Change runs only
    // when the position really changes, before this returns.
    void SetTrackBarPosition(int position);
    int TrackBarPosition() const;
    // The remap list, set from code: ComboBoxEx1Change runs exactly once,
    // since the list itself does not report a selection made this way.
    void SetRemapIndex(int index);
    int RemapIndex() const;
    // Checking from code runs the button's handler once, only when it was
    // unchecked; the others are unchecked without running theirs.
    void CheckRadio(int which);
    void SetAngleText(const std::string& text);
    std::string AngleText() const;
    bool AngleBoxFocused() const;
    void CompleteAngleText();

    void DrawSurface(HDC dc);
    void DrawModelBox(HDC dc);
    void DrawSpeedButton(HDC dc);
    void SetSpeedButtonState(bool hot, bool down);

    HWND window_ = nullptr;
    ControlHandles controls_{};
    HWND angleEdit_ = nullptr;  // the edit box inside the angle box
    Font font_;
    Font smallFont_;
    HIMAGELIST remapImages_ = nullptr;

    WindowEnvironment environment_;
    RandomGenerator random_;
    SelectionState state_;
    RecentPicks recentPicks_;
    bool updatingControls_ = false;  // the program itself is moving a control
    bool focusPending_ = false;      // the first paint gives the slider the focus
    bool destroyed_ = false;
    bool deletingAngleText_ = false;  // the last edit of the angle box removed text
    PictureSet pictures_;

    std::string formHint_;
    std::string button1Hint_;
    std::string button3Hint_;
    std::wstring shownHint_;  // the tooltip reads the text from here

    bool speedHot_ = false;
    bool speedDown_ = false;
    HWND focusWhenInactive_ = nullptr;
    // The last place while the window was neither minimised nor hidden:
    // minimised, Windows reports it at -32000.
    RECT normalPlace_{};
};

// Registers the window classes and starts the common controls, once.
bool RegisterWindowClasses(HINSTANCE instance);

// One message of the message loop: the key preview, Enter on a focused
// button, the dialog navigation, then the usual translation and dispatch.
void DispatchWindowMessage(TForm1& form, MSG& message);

// Runs the main window until it is closed; the exit code.
int RunMainWindow(WindowEnvironment environment);

}  // namespace korvalen::ui::win32
