#pragma once

#include <QFont>

namespace korvalen::ui::qt {

// Both windows were designed in "MS Sans Serif", which Linux desktops rarely
// have: the first of a few similar families that is there stands in.
QFont DesignFont(int pixelSize);

// The About button's "Small Fonts", or the first stand-in that is there.
QFont SmallFont(int pixelSize);

}  // namespace korvalen::ui::qt
