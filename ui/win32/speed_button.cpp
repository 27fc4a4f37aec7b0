/*
 * Draws a windowless flat button on its parent's surface and tracks its hot and pressed states
 * from the mouse messages the window forwards. A press captures the mouse, so moves and the
 * release outside Place still arrive here. The release frees the capture and counts as a click
 * only when it lands over the button. SetState repaints just Place, and only when a state changes.
 */
#include "ui/win32/speed_button.h"

namespace korvalen::ui::win32 {

void SpeedButton::MakeFont() {
    font_ = win32::MakeFont(SpeedButtonFont);
}

void SpeedButton::Draw(HDC dc) const {
    RECT place = Place;
    FillRect(dc, &place, GetSysColorBrush(COLOR_BTNFACE));
    if (down_) {
        DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
    } else if (hot_) {
        DrawEdge(dc, &place, BDR_RAISEDINNER, BF_RECT);
    }
    HGDIOBJ oldFont = SelectObject(dc, font_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Shifts the caption one pixel down and right while pressed, to go with the sunken edge.
    if (down_) OffsetRect(&place, 1, 1);
    const std::wstring caption = Wide(MainWindowLayout.Control("SpeedButton1").Caption);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &place,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void SpeedButton::OnMouseMove(HWND window, POINT at) {
    const bool over = PtInRect(&Place, at) != 0;
    // Once the pointer is dragged off, down_ becomes false, and coming back over the button does
    // not set it again.
    SetState(window, over, down_ && over);
}

void SpeedButton::OnMouseLeave(HWND window) {
    // Held down, it keeps the pointer until the release.
    if (GetCapture() != window) SetState(window, false, false);
}

void SpeedButton::OnButtonDown(HWND window, POINT at) {
    if (!PtInRect(&Place, at)) return;
    SetCapture(window);
    SetState(window, true, true);
}

bool SpeedButton::OnButtonUp(HWND window, POINT at) {
    // Read before SetState clears down_.
    const bool pressed = down_;
    if (GetCapture() == window) ReleaseCapture();
    const bool over = PtInRect(&Place, at) != 0;
    SetState(window, over, false);
    return pressed && over;
}

void SpeedButton::SetState(HWND window, bool hot, bool down) {
    if (hot == hot_ && down == down_) return;
    hot_ = hot;
    down_ = down;
    InvalidateRect(window, &Place, FALSE);
}

}  // namespace korvalen::ui::win32
