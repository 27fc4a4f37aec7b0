#include "ui/win32/picture_set.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "core/catalogue.h"
#include "platform/files.h"
#include "ui/bitmap_file.h"
#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

// The file's bytes, checked before the loader sees them: it would map memory
// for whatever size a header claims and read past the end of a file cut short.
struct CheckedFile {
    BitmapCheck Check = BitmapCheck::Unreadable;
    std::string Bytes;  // the whole file when Check is Readable
};

CheckedFile ReadChecked(const std::wstring& path) {
    CheckedFile result;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return result;
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(file, &size) != 0;
    // A larger file is no picture the set takes, and is not read at all.
    const bool tooLarge = read && static_cast<unsigned long long>(size.QuadPart) > MaxPictureFileBytes;
    if (read && !tooLarge) {
        result.Bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD count = 0;
        read = ::ReadFile(file, result.Bytes.data(), static_cast<DWORD>(result.Bytes.size()), &count, nullptr) &&
               count == result.Bytes.size();
    }
    CloseHandle(file);
    if (tooLarge) {
        result.Check = BitmapCheck::FileTooLarge;
    } else if (read) {
        result.Check = CheckBitmapFile(result.Bytes);
    }
    return result;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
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
    const std::size_t rows = static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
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

Picture PictureSet::LoadBitmapFile(const std::wstring& path, BitmapCheck* check) {
    Picture picture;
    const CheckedFile file = ReadChecked(path);
    if (check) *check = file.Check;
    if (file.Check != BitmapCheck::Readable) return picture;
    picture.Image = DibFromCheckedBytes(file.Bytes);
    if (!picture.Image) {
        picture.Image = Bitmap(static_cast<HBITMAP>(
            LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    }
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
    // A section of its own rather than one like the screen's: the pictures
    // are read on a thread that has no business with the desktop.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = PlaceholderSize;
    info.bmiHeader.biHeight = PlaceholderSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture.Image = Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.Image) return picture;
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

PictureSet::ReadResult PictureSet::ReadPictures(std::string programDir) {
    ReadResult result;
    result.Pictures.reserve(ModelCount);
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        std::string shown = programDir;
        shown += ModelPicturePath(model);
        std::replace(shown.begin(), shown.end(), '/', '\\');

        Picture picture;
        if (!platform::FileExists(shown)) {
            result.Complaints.push_back(PictureMissingText(shown));
        } else {
            BitmapCheck check = BitmapCheck::Unreadable;
            picture = LoadBitmapFile(Wide(shown), &check);
            if (!picture.Image) {
                result.Complaints.push_back(check == BitmapCheck::TooLarge ? PictureTooLargeText(shown)
                                            : check == BitmapCheck::FileTooLarge
                                                ? PictureFileTooLargeText(shown)
                                                : PictureUnreadableText(shown));
            }
        }
        if (!picture.Image) picture = Placeholder();
        result.Pictures.push_back(std::move(picture));
    }
    result.ProgramDir = std::move(programDir);
    return result;
}

void PictureSet::StartReading(std::string programDir) {
    try {
        reading_ = std::async(std::launch::async, &PictureSet::ReadPictures, std::move(programDir));
    } catch (const std::system_error&) {
        // No thread to be had: LoadPictures reads them itself.
    }
}

void PictureSet::LoadPictures(std::string_view programDir, const Complaint& complain) {
    ReadResult read;
    if (reading_.valid()) read = reading_.get();
    if (read.Pictures.empty() || read.ProgramDir != programDir) read = ReadPictures(std::string(programDir));
    pictures_ = std::move(read.Pictures);
    maxPictureWidth_ = 0;
    int maxHeight = 0;
    for (const Picture& picture : pictures_) {
        maxPictureWidth_ = std::max(maxPictureWidth_, picture.Width);
        maxHeight = std::max(maxHeight, picture.Height);
    }
    pictureBoxHeight_ = maxHeight + 6;
    for (const std::string& complaint : read.Complaints) complain(complaint);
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
