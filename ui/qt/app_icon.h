#pragma once

#include <QImage>

namespace korvalen::ui {

// The program's own 48 x 48 icon, drawn here: a white brush-painted sign with
// orange-red edges on a black square, in 256 colours, no transparent pixel.
QImage AppIconImage();

}  // namespace korvalen::ui
