#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <array>

namespace korvalen::ui::qt {

// The icon's drawing, on a black square of AppIconSide: the sign's strokes,
// each drawn with every pen in turn, the widest first.
inline constexpr int AppIconSide = 48;
QPainterPath AppIconSign();
struct AppIconPen {
    QRgb Colour;
    qreal Width;  // round caps and joins
};
inline constexpr std::array<AppIconPen, 2> AppIconPens{
    {{qRgb(0xF0, 0x48, 0x18), 9}, {qRgb(0xFF, 0xFF, 0xFF), 5}}};

// The program's own icon, drawn here: a white brush-painted sign with
// orange-red edges on a black square, in 256 colours, no transparent pixel;
// 48 x 48 unless another side is asked for.
QImage AppIconImage(int side = AppIconSide);

// The window's icon: what AppIconImage draws, drawn once by the build
// (tools/app_icon_file --pixels), so that a start draws nothing of it. Its
// pixels are constant and shared; a change makes a copy.
QImage BuiltAppIcon();

}  // namespace korvalen::ui::qt
