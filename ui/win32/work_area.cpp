/*
 * Converts Win32 rectangles to ScreenRect and finds the work area of the monitor a frame falls on.
 */
#include "ui/win32/work_area.h"

namespace korvalen::ui::win32 {

ScreenRect ScreenRectOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

ScreenRect WorkAreaOf(ScreenRect frame) {
    const RECT rect{frame.Left, frame.Top, frame.Right, frame.Bottom};
    MONITORINFO monitor{};
    // GetMonitorInfoW needs cbSize set to the structure's size before the call.
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return frame;
    return ScreenRectOf(monitor.rcWork);
}

}  // namespace korvalen::ui::win32
