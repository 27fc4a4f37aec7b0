#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace korvalen::ui {

QImage AppIconImage() {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::black);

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

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xF0, 0x48, 0x18), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(sign);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(sign);
    painter.end();

    return image.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_RGB32);
}

}  // namespace korvalen::ui
