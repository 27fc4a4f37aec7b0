#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace korvalen::ui::qt {

QPainterPath AppIconSign() {
    // A quick brush sign: a heavy downstroke, a sweep across it and a flick,
    // each stroke tapering like a brush lifted off the paper.
    QPainterPath sign;
    sign.moveTo(17, 7);
    sign.cubicTo(14, 18, 15, 30, 12, 41);
    sign.moveTo(8, 22);
    sign.cubicTo(18, 19, 30, 17, 40, 12);
    sign.moveTo(22, 24);
    sign.cubicTo(28, 30, 33, 36, 39, 41);
    sign.moveTo(30, 26);
    sign.lineTo(34, 22);
    return sign;
}

QImage AppIconImage(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (side != AppIconSide) painter.scale(qreal(side) / AppIconSide, qreal(side) / AppIconSide);
    painter.setBrush(Qt::NoBrush);
    const QPainterPath sign = AppIconSign();
    for (const AppIconPen& pen : AppIconPens) {
        painter.setPen(QPen(QColor(pen.Colour), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(sign);
    }
    painter.end();

    return image.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_RGB32);
}

}  // namespace korvalen::ui::qt
