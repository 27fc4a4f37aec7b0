#include "ui/qt/picture_set.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/bitmap_file.h"

namespace korvalen::ui::qt {

QImage MaskedPicture(QImage image) {
    // Opaque 32-bit pixels are premultiplied ones already but for the alpha
    // byte, which the pass below sets: they need no conversion of their own.
    const bool opaque32 = image.format() == QImage::Format_RGB32 &&
                          image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    // Compared after the conversion, so a key with an alpha of its own matches too.
    if (!opaque32) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The conversion gives a null image when memory runs out.
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return {};
    const QRgb alpha = opaque32 ? 0xff000000u : 0u;
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto* const pixels = reinterpret_cast<QRgb*>(image.bits());
    if (!pixels) return {};
    const QRgb key = pixels[(height - 1) * stride] | alpha;
    for (int y = 0; y < height; ++y) {
        QRgb* const line = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] | alpha;
            line[x] = pixel == key ? QRgb{0} : pixel;
        }
    }
    return image;
}

namespace {

// Qt's reader takes each pixel through its general path, and the picture
// then needs a pass of its own to be masked: the plain 24-bit kind, which
// pictures nearly always come in, is read here straight into the form it is
// drawn from, the key colour left out on the way. Nothing for any other
// kind; a null image when memory runs out. Only for a file CheckBitmapFile
// found readable: its header and its rows are whole.
std::optional<QImage> ReadPlainTrueColour(std::string_view bytes) {
    const auto byte = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<uchar>(bytes[at]));
    };
    const auto u16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint32_t headerSize = u32(14);
    if ((headerSize != 40 && headerSize != 108 && headerSize != 124) || u16(28) != 24 || u32(30) != 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto storedHeight = static_cast<std::int32_t>(u32(22));
    const bool topDown = storedHeight < 0;
    const std::int32_t height = topDown ? -storedHeight : storedHeight;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return QImage();
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const auto* const data = reinterpret_cast<const uchar*>(bytes.data()) + u32(10);
    // Rows are stored from the bottom up unless the height is negative.
    const auto row = [&](std::int32_t y) {
        return data + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    };
    const uchar* const bottomLeft = row(height - 1);
    const QRgb key = qRgb(bottomLeft[2], bottomLeft[1], bottomLeft[0]);
    const auto masked = [key](QRgb pixel) { return pixel == key ? QRgb{0} : pixel; };
    for (std::int32_t y = 0; y < height; ++y) {
        const uchar* in = row(y);
        auto* const out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue, green and red with the next pixel's blue, read at once; the
        // last pixel of a row byte by byte, since nothing need follow it.
        for (std::int32_t x = 0; x + 1 < width; ++x, in += 3) {
            std::uint32_t bytes4;
            std::memcpy(&bytes4, in, sizeof bytes4);
            out[x] = masked(qFromLittleEndian(bytes4) | 0xff000000u);
        }
        out[width - 1] = masked(qRgb(in[2], in[1], in[0]));
    }
    return image;
}

}  // namespace

std::optional<QImage> QtPictureKit::Decode(const PictureFile& file) const {
    const std::string_view view = file.Bytes;
    if (std::optional<QImage> plain = ReadPlainTrueColour(view)) {
        if (plain->isNull()) return std::nullopt;
        return plain;
    }
    // The built-in BMP reader only: probing the other format plugins would
    // load every one of them at each start. The bytes stay where they were
    // read to.
    QByteArray bytes = QByteArray::fromRawData(view.data(), static_cast<qsizetype>(view.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage decoded = reader.read();
    // Run-length codes may leave pixels out; the decoder leaves them as the
    // memory it got.
    for (const PixelSpan& span : UncodedPixels(view)) {
        if (decoded.format() != QImage::Format_Indexed8 || span.Y >= decoded.height() ||
            span.X + span.Length > decoded.width()) {
            return std::nullopt;
        }
        std::fill_n(decoded.scanLine(span.Y) + span.X, span.Length, uchar{0});
    }
    QImage image = MaskedPicture(std::move(decoded));
    if (image.isNull()) return std::nullopt;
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
    return MaskedPicture(image);
}

}  // namespace korvalen::ui::qt
