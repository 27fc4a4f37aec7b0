#include "ui/win32/picture_set.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/catalogue.h"
#include "ui/bitmap_file.h"
#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's bytes, checked before the loader sees them: it would map memory
// for whatever size a header claims and read past the end of a file cut short.
BitmapCheck CheckFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return BitmapCheck::Unreadable;
    LARGE_INTEGER size{};
    std::string bytes;
    bool read = GetFileSizeEx(file, &size) != 0;
    // A larger file is no picture the set takes, and is not read at all.
    const bool tooLarge = read && static_cast<unsigned long long>(size.QuadPart) > MaxPictureFileBytes;
    if (read && !tooLarge) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD count = 0;
        read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
               count == bytes.size();
    }
    CloseHandle(file);
    if (tooLarge) return BitmapCheck::TooLarge;
    return read ? CheckBitmapFile(bytes) : BitmapCheck::Unreadable;
}

COLORREF BottomLeftColour(HBITMAP image, int height) {
    MemoryDc dc(nullptr);
    dc.Select(image);
    return GetPixel(dc.Get(), 0, height - 1);
}

}  // namespace

Picture PictureSet::LoadBitmapFile(const std::wstring& path) {
    Picture picture;
    if (CheckFile(path) != BitmapCheck::Readable) return picture;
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
            complain(PictureMissingText(shown));
        } else if (picture = LoadBitmapFile(path); !picture.Image) {
            // Read once more only to tell the user which it is.
            complain(CheckFile(path) == BitmapCheck::TooLarge ? PictureTooLargeText(shown)
                                                              : PictureUnreadableText(shown));
        }
        if (!picture.Image) picture = Placeholder();
        maxPictureWidth_ = std::max(maxPictureWidth_, picture.Width);
        maxHeight = std::max(maxHeight, picture.Height);
        pictures_.push_back(std::move(picture));
    }
    pictureBoxHeight_ = maxHeight + 6;
}

void PictureSet::FreePictures() {
    pictures_.clear();
}

void PictureSet::Draw(HDC target, int model, int x, int y) const {
    const Picture& picture = PictureOf(model);
    MemoryDc source(target);
    source.Select(picture.Image.Get());
    TransparentBlt(target, x, y, picture.Width, picture.Height, source.Get(), 0, 0, picture.Width,
                   picture.Height, picture.Key);
}

}  // namespace korvalen::ui::win32
