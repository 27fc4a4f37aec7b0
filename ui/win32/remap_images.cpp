#include "ui/win32/remap_images.h"

#include <array>
#include <cstdint>
#include <vector>

#include "ui/remap_items.h"
#include "ui/win32/gdi.h"

namespace korvalen::ui::win32 {
namespace {

constexpr int Side = RemapImageSide;
// Never one of the swatches' colours: marks the pixels the mask leaves out.
constexpr std::uint32_t Clear = 0xFF00FF;

using Pixels = RemapImagePixels;  // 0xRRGGBB once the clear ones are marked

Pixels Swatch(int index) {
    Pixels pixels = RemapItemImage(index);
    for (std::uint32_t& pixel : pixels) pixel = (pixel >> 24) == 0 ? Clear : (pixel & 0xFFFFFF);
    return pixels;
}

Bitmap SwatchBitmap(const Pixels& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Side;
    info.bmiHeader.biHeight = -Side;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return Bitmap();
    auto* target = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) target[i] = pixels[i];  // BGRX in memory is 0x00RRGGBB
    return bitmap;
}

}  // namespace

HIMAGELIST CreateRemapImages() {
    HIMAGELIST list = ImageList_Create(Side, Side, ILC_COLOR24 | ILC_MASK, RemapItemCount, 0);
    if (!list) return nullptr;
    for (int index = 0; index < RemapItemCount; ++index) {
        const Bitmap bitmap = SwatchBitmap(Swatch(index));
        ImageList_AddMasked(list, bitmap.Get(), RGB(0xFF, 0x00, 0xFF));
    }
    return list;
}

}  // namespace korvalen::ui::win32
