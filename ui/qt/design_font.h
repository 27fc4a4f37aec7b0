#pragma once

#include <QFont>

namespace korvalen::ui::qt {

// Both windows were designed in "MS Sans Serif", which Linux desktops rarely
// have: the first of a few similar families that is there stands in.
QFont DesignFont(int pixelSize);
// Whether DesignFont is "MS Sans Serif" itself, in which every caption fits
// its control as designed; a stand-in may be wider.
bool DesignFontInstalled();

// The About button's "Small Fonts", or the first stand-in that is there.
QFont SmallFont(int pixelSize);

}  // namespace korvalen::ui::qt
