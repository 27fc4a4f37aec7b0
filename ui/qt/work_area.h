#pragma once

#include <QRect>

#include <vector>

#include "ui/window_place.h"

namespace korvalen::ui::qt {

ScreenRect ScreenRectOf(const QRect& rect);
// The work area of the screen a frame lands on; the frame itself with no screen.
ScreenRect WorkAreaOf(ScreenRect frame);
// The screens as Qt scales them, for places in screen pixels.
std::vector<ScaledScreen> ScaledScreens();

}  // namespace korvalen::ui::qt
