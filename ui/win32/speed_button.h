#pragma once

#include <windows.h>

#include "ui/win32/gdi.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {

// The flat "?" button (SpeedButton1): no window of its own, drawn on the
// main window's surface, with an edge only under the pointer and pressed in
// while held. The window hands it its mouse messages.
class SpeedButton {
public:
    static constexpr RECT Place{MainWindowLayout.Control("SpeedButton1").Place.X,
                                MainWindowLayout.Control("SpeedButton1").Place.Y,
                                MainWindowLayout.Control("SpeedButton1").Place.Right(),
                                MainWindowLayout.Control("SpeedButton1").Place.Bottom()};

    // The font of its caption, made with the window's controls.
    void MakeFont();
    void Draw(HDC dc) const;

    void OnMouseMove(HWND window, POINT at);
    void OnMouseLeave(HWND window);
    void OnButtonDown(HWND window, POINT at);
    // True when this release ends a press on the button: a click.
    bool OnButtonUp(HWND window, POINT at);

private:
    void SetState(HWND window, bool hot, bool down);

    Font font_;
    bool hot_ = false;
    bool down_ = false;
};

}  // namespace korvalen::ui::win32
