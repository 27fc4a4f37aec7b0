#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"
#include "ui/win32/angle_box.h"
#include "ui/win32/dialog_navigation.h"
#include "ui/win32/gdi.h"
#include "ui/win32/picture_set.h"
#include "ui/win32/speed_button.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {

// What the main window takes from outside, so tests can give their own.
struct WindowEnvironment {
    std::string ProgramDir;  // the program's folder, UTF-8, ending in a separator
    std::uint32_t Seed = 0;  // for the one random generator
    // Puts the line on the clipboard; false when the clipboard cannot be had.
    std::function<bool(HWND owner, std::string_view line)> PutOnClipboard;
};

// The main window: picture box, slider, remap list, angle box, buttons. It
// reads its controls, hands every event to MainWindowLogic under the
// handler's name, and does what the logic asks through MainWindowView.
class TForm1 : private MainWindowView {
public:
    // The client area as designed, in pixels on every screen.
    static constexpr int ClientWidth = MainWindowLayout.ClientWidth;
    static constexpr int ClientHeight = MainWindowLayout.ClientHeight;

    // Creates the window and its controls, hidden, and runs the creation
    // sequence (settings, pictures, controls in step with them).
    explicit TForm1(WindowEnvironment environment);
    ~TForm1() override;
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

    MainWindowLogic& Logic() { return logic_; }
    // The seam as the logic sees it, for tests of its contract.
    MainWindowView& View() { return *this; }
    const SelectionState& State() const { return logic_.State(); }
    const PictureSet& Pictures() const { return pictures_; }

    struct ControlHandles {
        HWND ComboBox1, Button3, Button1, TrackBar1, ComboBoxEx1;
        std::array<HWND, 3> RadioButtons;
        HWND Panel1, Button2, Hints;
    };
    const ControlHandles& Controls() const { return controls_; }
    static constexpr RECT SpeedButton1Place = SpeedButton::Place;
    // The hint a control shows now: its own, or the window's when it has none.
    std::string HintFor(HWND control) const;
    // How often a change of the remap list's item made by the user has run
    // ComboBoxEx1Change.
    int RemapChangesReported() const { return remapChangesReported_; }
    // How often the logic has asked for the window's surface to be redrawn.
    int RedrawRequests() const { return redrawRequests_; }

    // The window procedures of the window's classes (RegisterWindowClasses).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // MainWindowView
    void SetTrackBarPosition(std::int32_t position) override;
    void SetRemapIndex(std::int32_t index) override;
    std::int32_t RemapIndex() const override;
    void SetAngleText(std::string_view text) override;
    void CheckRadioButton(std::int32_t searchMode) override;
    void FocusTrackBar() override;
    void SetHint(HintOf control, std::string_view text) override;
    void RedrawModelView() override;
    void MoveWindow(WindowPlace place) override;
    std::optional<WindowPlace> CurrentPlace() const override;
    void Minimise() override;
    void Close() override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void ShowErrorBox(std::string_view message) override;
    bool PutOnClipboard(std::string_view line) override;
    void RunTemplateDialog(TemplateDialogLogic& dialog) override;

    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnMouseMove(int x, int y);
    void OnLeftButtonUp(int x, int y);
    void KeepNormalPlace();
    void OnCommand(HWND control, WORD code);
    LRESULT OnNotify(const NMHDR& header);
    void FormKeyDown(WPARAM key);

    void CreateControls();
    // What a screen reader is told of the controls and of the surface.
    void NameForScreenReaders();
    void CreateHints();
    int TrackBarPosition() const;
    void FollowRemapList();
    void FitRemapDropDown(HWND list, WINDOWPOS& place) const;

    void DrawSurface(HDC dc, const ModelView& view);
    void DrawModelBox(HDC dc, const ModelView& view);

    HWND window_ = nullptr;
    ControlHandles controls_{};
    AngleBox angleBox_;
    SpeedButton speedButton_;
    DialogNavigation navigation_;
    HWND remapList_ = nullptr;  // the remap list's dropped list
    Font font_;
    HIMAGELIST remapImages_ = nullptr;

    WindowEnvironment environment_;
    PictureSet pictures_;
    MainWindowLogic logic_;
    std::int32_t reportedRemap_ = -1;  // the remap item ComboBoxEx1Change last had
    int remapChangesReported_ = 0;
    std::int32_t announcedModel_ = 0;  // the model the picture box was last named by
    int redrawRequests_ = 0;
    int checkedRadio_ = -1;  // the radio button last checked, 0..2

    std::string formHint_;
    std::string button1Hint_;
    std::string button3Hint_;
    std::wstring shownHint_;  // the tooltip reads the text from here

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
