#include "ui/win32/picture_set.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/bitmap_file.h"
#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

// An uncompressed picture with one of the headers the DIB section takes as
// stored is made from the bytes already read, as the loader would make it
// (a DIB section of the file's own format, the rows copied in), without
// opening and parsing the file a second time. Anything else, run-length
// files and the oldest headers among them, is left to the loader.
Bitmap DibFromCheckedBytes(std::string_view bytes) {
    // The section reads its colour table from behind the header, as far as
    // the header's colour count says: it is given only what the check found,
    // in a copy of its own, so read aligned.
    const std::string info = DibInfoBytes(bytes);
    if (info.empty()) return Bitmap();
    BITMAPINFOHEADER header{};
    std::memcpy(&header, info.data(), sizeof header);
    // Checked above: every row is whole.
    const std::size_t dataOffset = Le32(bytes, 10);
    const std::size_t stride = ((static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const std::size_t rows =
        static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    if (dataOffset > bytes.size() || stride * rows > bytes.size() - dataOffset) return Bitmap();
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                   &bits, nullptr, 0));
    if (!bitmap || !bits) return Bitmap();
    std::memcpy(bits, bytes.data() + dataOffset, stride * rows);
    return bitmap;
}

COLORREF BottomLeftColour(HBITMAP image, int height) {
    MemoryDc dc(nullptr);
    dc.Select(image);
    return GetPixel(dc.Get(), 0, height - 1);
}

}  // namespace

std::optional<Picture> PictureKit::Decode(const PictureFile& file) const {
    Picture picture;
    picture.Image = DibFromCheckedBytes(file.Bytes);
    if (!picture.Image) {
        picture.Image = Bitmap(static_cast<HBITMAP>(LoadImageW(nullptr, Wide(file.Path).c_str(), IMAGE_BITMAP,
                                                               0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    }
    if (!picture.Image) return std::nullopt;
    BITMAP info{};
    if (!GetObjectW(picture.Image.Get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        return std::nullopt;
    }
    picture.Width = info.bmWidth;
    picture.Height = info.bmHeight;
    picture.Key = BottomLeftColour(picture.Image.Get(), picture.Height);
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
