#include "ui/qt/remap_list.h"

#include <cstring>

#include "ui/remap_items.h"

namespace korvalen::ui {

QString RemapCaption(int index) {
    const std::string_view caption = RemapItemCaption(index);
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

QImage RemapImage(int index) {
    const RemapImagePixels pixels = RemapItemImage(index);
    QImage image(RemapImageSide, RemapImageSide, QImage::Format_ARGB32);
    // Format_ARGB32 holds each pixel as the 0xAARRGGBB the items are given in.
    for (int y = 0; y < RemapImageSide; ++y) {
        std::memcpy(image.scanLine(y), pixels.data() + y * RemapImageSide,
                    RemapImageSide * sizeof(std::uint32_t));
    }
    return image;
}

}  // namespace korvalen::ui
