#pragma once

#include <windows.h>

#include "ui/window_place.h"

namespace korvalen::ui::win32 {

ScreenRect ScreenRectOf(const RECT& rect);
// The work area of the monitor a frame lands on, or the nearest; the frame
// itself when the system gives none.
ScreenRect WorkAreaOf(ScreenRect frame);

}  // namespace korvalen::ui::win32
