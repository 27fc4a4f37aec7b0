#pragma once

#include <QImage>
#include <optional>

#include "ui/picture_set.h"

namespace korvalen::ui::qt {

// The picture ready for drawing, with the colour of its bottom-left pixel
// left out; a null image when it cannot be held.
QImage MaskedPicture(QImage image);

// Qt's part of the picture set: images as QImage, masked once when read, so
// that a paint only draws them.
struct QtPictureKit {
    using Image = QImage;

    // The file's checked bytes decoded and masked; nothing when they do not
    // decode or the image cannot be held.
    std::optional<QImage> Decode(const PictureFile& file) const;
    QImage Placeholder() const;
    int Width(const QImage& image) const { return image.width(); }
    int Height(const QImage& image) const { return image.height(); }
};

using PictureSet = BasicPictureSet<QtPictureKit>;

}  // namespace korvalen::ui::qt
