#pragma once

#include <QFont>

namespace korvalen::ui {

// Both windows were designed in "MS Sans Serif", which Linux desktops rarely
// have: the first of a few similar families that is there stands in.
QFont DesignFont(int pixelSize);

}  // namespace korvalen::ui
