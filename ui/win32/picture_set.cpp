#include "ui/win32/picture_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/catalogue.h"
#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

// Larger than any screen: a header claiming more is damaged, and the loader
// would try to map that much memory for it.
constexpr long long LargestSide = 16384;
constexpr long long LargestArea = 64LL * 1024 * 1024;

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What a bitmap file's header claims, checked before the loader sees it: a
// size no screen could show, or pixels the file does not hold, mean a damaged
// file, which the loader would map memory for or read past.
bool HeaderIsSane(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    unsigned char header[34] = {};
    DWORD read = 0;
    LARGE_INTEGER fileSize{};
    const BOOL ok = ReadFile(file, header, sizeof header, &read, nullptr) && GetFileSizeEx(file, &fileSize);
    CloseHandle(file);
    if (!ok || read < 26 || header[0] != 'B' || header[1] != 'M') return false;
    const auto u16 = [&](int at) { return static_cast<std::uint32_t>(header[at] | header[at + 1] << 8); };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint32_t pixelsAt = u32(10);
    const std::uint32_t infoSize = u32(14);
    long long width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else {
        if (read < 34) return false;
        width = static_cast<std::int32_t>(u32(18));
        height = std::llabs(static_cast<std::int32_t>(u32(22)));
        bits = u16(28);
        compression = u32(30);
    }
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide || width * height > LargestArea) {
        return false;
    }
    // Run-length pictures have no fixed length; the others must hold every row.
    constexpr std::uint32_t Rgb = 0, BitFields = 3;
    if (compression != Rgb && compression != BitFields) return true;
    const long long stride = (width * bits + 31) / 32 * 4;
    return fileSize.QuadPart >= static_cast<long long>(pixelsAt) + stride * height;
}

COLORREF BottomLeftColour(HBITMAP image, int height) {
    MemoryDc dc(nullptr);
    dc.Select(image);
    return GetPixel(dc.Get(), 0, height - 1);
}

}  // namespace

Picture PictureSet::LoadBitmapFile(const std::wstring& path) {
    Picture picture;
    if (!HeaderIsSane(path)) return picture;
    picture.Image = Bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!picture.Image) return picture;
    BITMAP info{};
    if (!GetObjectW(picture.Image.Get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        picture.Image.Reset();
        return picture;
    }
    picture.Width = info.bmWidth;
    picture.Height = info.bmHeight;
    picture.Key = BottomLeftColour(picture.Image.Get(), picture.Height);
    return picture;
}

Picture PictureSet::Placeholder() {
    Picture picture;
    picture.Width = picture.Height = PlaceholderSize;
    HDC screen = GetDC(nullptr);
    picture.Image = Bitmap(CreateCompatibleBitmap(screen, PlaceholderSize, PlaceholderSize));
    ReleaseDC(nullptr, screen);
    MemoryDc dc(nullptr);
    dc.Select(picture.Image.Get());
    const RECT all{0, 0, PlaceholderSize, PlaceholderSize};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Pen red(CreatePen(PS_SOLID, 5, RGB(255, 0, 0)));
    HGDIOBJ oldPen = SelectObject(dc.Get(), red.Get());
    HGDIOBJ oldBrush = SelectObject(dc.Get(), GetStockObject(BLACK_BRUSH));
    Ellipse(dc.Get(), 10, 10, 50, 50);
    MoveToEx(dc.Get(), 20, 45, nullptr);
    LineTo(dc.Get(), 40, 15);
    SelectObject(dc.Get(), oldBrush);
    SelectObject(dc.Get(), oldPen);
    picture.Key = GetPixel(dc.Get(), 0, PlaceholderSize - 1);
    return picture;
}

void PictureSet::LoadPictures(std::string_view programDir, const Complaint& complain) {
    pictures_.clear();
    pictures_.reserve(ModelCount);
    maxPictureWidth_ = 0;
    int maxHeight = 0;
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        std::string shown(programDir);
        shown += ModelPicturePath(model);
        std::replace(shown.begin(), shown.end(), '/', '\\');
        const std::wstring path = Wide(shown);

        Picture picture;
        if (!IsFile(path)) {
            complain("Файл " + shown + " не найден!");
        } else {
            picture = LoadBitmapFile(path);
            if (!picture.Image) complain("Файл " + shown + " не удалось прочитать как рисунок BMP!");
        }
        if (!picture.Image) picture = Placeholder();
        maxPictureWidth_ = std::max(maxPictureWidth_, picture.Width);
        maxHeight = std::max(maxHeight, picture.Height);
        pictures_.push_back(std::move(picture));
    }
    pictureBoxHeight_ = maxHeight + 6;
}

void PictureSet::FreePictures() { pictures_.clear(); }

void PictureSet::Draw(HDC target, int model, int x, int y) const {
    const Picture& picture = PictureOf(model);
    MemoryDc source(target);
    source.Select(picture.Image.Get());
    TransparentBlt(target, x, y, picture.Width, picture.Height, source.Get(), 0, 0, picture.Width, picture.Height,
                   picture.Key);
}

}  // namespace korvalen::ui::win32
