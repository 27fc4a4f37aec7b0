#pragma once

#include <QRect>

#include "ui/window_place.h"

namespace korvalen::ui::qt {

ScreenRect ScreenRectOf(const QRect& rect);
// The work area of the screen a frame lands on; the frame itself with no screen.
ScreenRect WorkAreaOf(ScreenRect frame);

}  // namespace korvalen::ui::qt
