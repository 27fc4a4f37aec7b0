#include "ui/win32/picture_set.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bitmap_decoder.h"

namespace korvalen::ui::win32 {

std::optional<Picture> PictureKit::Decode(const PictureFile& file) const {
    const std::optional<BitmapDecoder> decoder = BitmapDecoder::For(file.Bytes);
    if (!decoder) return std::nullopt;
    Picture picture;
    picture.Width = decoder->Width();
    picture.Height = decoder->Height();
    // Rows from the top down, as the decoder gives them, at 24 bits whatever
    // the file held: one form drawn the same way for every file. A section of
    // its own, as for the placeholder: no screen is asked on this thread.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture.Image = Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.Image || !bits) return std::nullopt;
    const std::size_t stride = DecodedStride(picture.Width);
    const std::span<std::uint8_t> rows(static_cast<std::uint8_t*>(bits),
                                       stride * static_cast<std::size_t>(picture.Height));
    if (!decoder->DecodeInto(rows, stride)) return std::nullopt;
    const std::uint8_t* const bottomLeft =
        rows.data() + stride * static_cast<std::size_t>(picture.Height - 1);
    picture.Key = RGB(bottomLeft[2], bottomLeft[1], bottomLeft[0]);
    return picture;
}

Picture PictureKit::Placeholder() const {
    using Shape = PlaceholderShape;
    Picture picture;
    picture.Width = picture.Height = Shape::Size;
    // A section of its own rather than one like the screen's: the pictures
    // are read on a thread that has no business with the desktop.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Shape::Size;
    info.bmiHeader.biHeight = Shape::Size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture.Image = Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.Image) return picture;
    MemoryDc dc(nullptr);
    dc.Select(picture.Image.Get());
    const RECT all{0, 0, Shape::Size, Shape::Size};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Pen red(CreatePen(PS_SOLID, Shape::PenWidth, RGB(255, 0, 0)));
    HGDIOBJ oldPen = SelectObject(dc.Get(), red.Get());
    HGDIOBJ oldBrush = SelectObject(dc.Get(), GetStockObject(BLACK_BRUSH));
    Ellipse(dc.Get(), Shape::RingLeft, Shape::RingTop, Shape::RingRight, Shape::RingBottom);
    MoveToEx(dc.Get(), Shape::StrokeX1, Shape::StrokeY1, nullptr);
    LineTo(dc.Get(), Shape::StrokeX2, Shape::StrokeY2);
    SelectObject(dc.Get(), oldBrush);
    SelectObject(dc.Get(), oldPen);
    picture.Key = GetPixel(dc.Get(), 0, Shape::Size - 1);
    return picture;
}

void PictureSet::Draw(HDC target, int model, int x, int y) const {
    const Picture& picture = PictureOf(model);
    MemoryDc source(target);
    source.Select(picture.Image.Get());
    TransparentBlt(target, x, y, picture.Width, picture.Height, source.Get(), 0, 0, picture.Width,
                   picture.Height, picture.Key);
}

}  // namespace korvalen::ui::win32
