#include "ui/qt/picture_set.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "core/bitmap_decoder.h"

namespace korvalen::ui::qt {
namespace {

// Blue, green and red a pixel, as the shared decoder gives them, so that
// the decoder writes straight into the image.
constexpr QImage::Format PictureFormat = QImage::Format_BGR888;

}  // namespace

QImage MaskedPicture(const QImage& picture) {
    const QImage pixels =
        picture.format() == PictureFormat ? picture : picture.convertToFormat(PictureFormat);
    if (pixels.isNull()) return {};
    const int width = pixels.width(), height = pixels.height();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    const auto colour = [](const uchar* pixel) {
        return QRgb{0xff000000u} | QRgb{pixel[2]} << 16 | QRgb{pixel[1]} << 8 | QRgb{pixel[0]};
    };
    const QRgb key = colour(pixels.constScanLine(height - 1));
    const auto masked = [key](QRgb pixel) { return pixel == key ? QRgb{0} : pixel; };
    for (int y = 0; y < height; ++y) {
        const uchar* in = pixels.constScanLine(y);
        auto* const out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue, green and red with the next pixel's blue, read at once; the
        // last pixel of a row byte by byte, since nothing need follow it.
        for (int x = 0; x + 1 < width; ++x, in += 3) {
            std::uint32_t bytes4;
            std::memcpy(&bytes4, in, sizeof bytes4);
            out[x] = masked(qFromLittleEndian(bytes4) | 0xff000000u);
        }
        out[width - 1] = masked(colour(in));
    }
    return image;
}

void DrawPicture(QPainter& painter, int x, int y, const QImage& picture) {
    // Qt draws a 24-bit image through its general path, 7 to 50 times as
    // long as the masked 32-bit form (bench/picture_draw), and could leave a
    // colour out of one only by a clip, slower still. So the picture shown is
    // also held in that form, made when it is first drawn: a repaint costs
    // what it did, and only one picture at a time takes 32 bits a pixel.
    static qint64 shownKey = 0;
    static QImage shown;
    if (shown.isNull() || shownKey != picture.cacheKey()) {
        shown = MaskedPicture(picture);
        shownKey = picture.cacheKey();
    }
    painter.drawImage(x, y, shown);
}

std::optional<QImage> QtPictureKit::Decode(const PictureFile& file) const {
    const std::optional<BitmapDecoder> decoder = BitmapDecoder::For(file.Bytes);
    if (!decoder) return std::nullopt;
    QImage image(decoder->Width(), decoder->Height(), PictureFormat);
    // A null image when memory runs out.
    if (image.isNull()) return std::nullopt;
    const std::span<std::uint8_t> rows(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    if (!decoder->DecodeInto(rows, static_cast<std::size_t>(image.bytesPerLine()))) return std::nullopt;
    return image;
}

QImage QtPictureKit::Placeholder() const {
    using Shape = PlaceholderShape;
    QImage image(Shape::Size, Shape::Size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(255, 0, 0), Shape::PenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(Shape::RingLeft, Shape::RingTop, Shape::RingRight - Shape::RingLeft,
                              Shape::RingBottom - Shape::RingTop));
    painter.drawLine(Shape::StrokeX1, Shape::StrokeY1, Shape::StrokeX2, Shape::StrokeY2);
    painter.end();
    return image.convertToFormat(PictureFormat);
}

}  // namespace korvalen::ui::qt
