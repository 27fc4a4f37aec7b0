#pragma once

#include "ui/window_layout.h"

class QWidget;

namespace korvalen::ui::qt {

// Gives the controls made by a form their described place, caption, hint,
// typing limit and tab order, and the window its title; the form itself
// holds only what no other front end shares.
void ApplyLayout(QWidget& window, const WindowLayout& layout);

}  // namespace korvalen::ui::qt
