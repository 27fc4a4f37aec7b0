#pragma once

#include <QImage>
#include <QPainter>
#include <optional>

#include "ui/picture_set.h"

namespace korvalen::ui::qt {

// The picture as it is drawn: 32 bits a pixel, premultiplied, the colour of
// its bottom-left pixel transparent; a null image when it cannot be held.
QImage MaskedPicture(const QImage& picture);

// Draws a picture the set holds with its top-left corner at (x, y), the
// colour of its bottom-left pixel left out. Only on the thread that paints.
void DrawPicture(QPainter& painter, int x, int y, const QImage& picture);

// Qt's part of the picture set: the file's pixels as the shared decoder gives
// them, kept at 24 bits.
struct QtPictureKit {
    using Image = QImage;

    // The file's checked bytes decoded; nothing when they do not decode or
    // the image cannot be held.
    std::optional<QImage> Decode(const PictureFile& file) const;
    QImage Placeholder() const;
    int Width(const QImage& image) const { return image.width(); }
    int Height(const QImage& image) const { return image.height(); }
};

using PictureSet = BasicPictureSet<QtPictureKit>;

}  // namespace korvalen::ui::qt
