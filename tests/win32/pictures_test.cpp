// The pictures through the Windows bitmap loader: what decodes, what does
// not, the colour left out, and the box they fix.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap_check.h"
#include "tests/bitmap_builder.h"
#include "tests/decoded_picture.h"
#include "ui/win32/picture_set.h"
#include "ui/win32/text.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

using korvalen::test::BitmapBuilder;

// A 24-bit bottom-up bitmap, every pixel colour but the bottom-left one, corner.
std::string BitmapFile(int width, int height, COLORREF colour, COLORREF corner) {
    const auto rgb = [](COLORREF c) { return korvalen::test::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; };
    BitmapBuilder bitmap;
    bitmap.width = width;
    bitmap.height = height;
    return bitmap.TrueColour(rgb(colour), rgb(corner)).Bytes();
}

// A picture file as the set takes it: read and checked as for any front end,
// then made by the Windows decoder.
std::optional<Picture> Load(const std::string& path) {
    const PictureFile file = ReadPictureFile(path);
    if (!file.Complaint.empty()) return std::nullopt;
    return PictureKit().Decode(file);
}

struct FileRow {
    const char* name;
    std::string bytes;
    bool decodes;
};

// The same picture under one of the old OS/2 headers, which the system's
// loader takes wrongly or not at all.
std::string OldHeader(std::uint32_t headerSize, std::uint16_t bits) {
    BitmapBuilder bitmap;
    bitmap.headerSize = headerSize;
    bitmap.width = 20;
    bitmap.height = 10;
    bitmap.TrueColour({1, 2, 3}, {9, 9, 9});
    if (bits == 24) return bitmap.Bytes();
    // The same two colours through a colour table: index 1 the bottom-left.
    bitmap.bits = bits;
    bitmap.ZeroPixels();
    bitmap.pixels[0] = static_cast<char>(bits == 8 ? 1 : 0x10);
    const std::size_t entry = headerSize == 12 ? 3 : 4;
    bitmap.table = std::string("\3\2\1\0", entry) + std::string("\x09\x09\x09\0", entry);
    bitmap.table.resize(entry << bits, '\0');
    return bitmap.Bytes();
}

std::string Truncated() {
    return BitmapFile(20, 10, RGB(1, 2, 3), RGB(1, 2, 3)).substr(0, 40);
}

std::string AbsurdSize() {
    std::string bytes = BitmapFile(4, 4, RGB(1, 2, 3), RGB(1, 2, 3));
    // 100000 x 100000 claimed, 16 pixels given.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(18 + i)] = static_cast<char>((100000 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(22 + i)] = static_cast<char>((100000 >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(Win32Pictures, WhatTheLoaderTakes) {
    const FileRow rows[] = {
        {"24-bit bitmap", BitmapFile(20, 10, RGB(1, 2, 3), RGB(9, 9, 9)), true},
        {"OS/2 1 header, 24 bits", OldHeader(12, 24), true},
        {"OS/2 1 header, 8 bits, colour entries of 3 bytes", OldHeader(12, 8), true},
        {"OS/2 2 header, 24 bits", OldHeader(64, 24), true},
        {"OS/2 2 header, 4 bits", OldHeader(64, 4), true},
        {"empty file", "", false},
        {"not a bitmap", "GIF89a this is not a bitmap at all, not even close", false},
        {"cut short", Truncated(), false},
        {"absurd size", AbsurdSize(), false},
    };
    ProgramFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write("picture.bmp", row.bytes);
        const std::optional<Picture> picture = Load(folder.Path() + "picture.bmp");
        EXPECT_EQ(picture && picture->Image, row.decodes);
        if (row.decodes && picture) {
            EXPECT_EQ(picture->Width, 20);
            EXPECT_EQ(picture->Height, 10);
            EXPECT_EQ(picture->Key, RGB(9, 9, 9));  // the bottom-left pixel
        }
    }
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A bitmap file with a 40-byte header: the colour table or masks, then the
// rows given (each already padded to four bytes).
std::string Dib(int width, int height, int bits, std::uint32_t compression, const std::string& table,
                const std::string& rows) {
    BitmapBuilder bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bits = static_cast<std::uint16_t>(bits);
    bitmap.compression = compression;
    if (bits <= 8) bitmap.coloursUsed = static_cast<std::uint32_t>(table.size() / 4);  // the colours given
    bitmap.table = table;
    bitmap.pixels = rows;
    return bitmap.Bytes();
}

// Every pixel as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> PixelsOf(HBITMAP image, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, image, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The pictures are made by the shared decoder from the bytes the check read;
// where the system's loader draws a kind right, they must come out as it
// makes them from the file.
TEST(Win32Pictures, SameImageAsTheSystemLoader) {
    const std::string palette = std::string("\x10\x20\x30\0\xF0\xE0\xD0\0\0\0\xFF\0\0\xFF\0\0", 16);
    const std::string masks("\0\xF8\0\0\xE0\x07\0\0\x1F\0\0\0", 12);  // 5-6-5
    const std::string masks32("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0", 12);
    const FileRow rows[] = {
        {"24-bit, bottom-up", BitmapFile(5, 3, RGB(10, 20, 30), RGB(200, 100, 50)), true},
        {"1-bit", Dib(3, 2, 1, BI_RGB, palette.substr(0, 8), std::string("\xA0\0\0\0\x40\0\0\0", 8)), true},
        {"4-bit", Dib(3, 2, 4, BI_RGB, palette, std::string("\x01\x20\0\0\x32\x10\0\0", 8)), true},
        {"8-bit, four colours used",
         Dib(2, 2, 8, BI_RGB, palette, std::string("\x00\x03\0\0\x02\x01\0\0", 8)), true},
        {"16-bit, 5-6-5 masks", Dib(2, 1, 16, BI_BITFIELDS, masks, std::string("\x1F\0\xE0\x07", 4)), true},
        {"32-bit, masks",
         Dib(2, 1, 32, BI_BITFIELDS, masks32, std::string("\x01\x02\x03\0\xFF\x80\x00\0", 8)), true},
        {"4-bit, run-length", Dib(4, 1, 4, 2, palette, std::string("\x04\x12\0\x01", 4)), true},
        {"24-bit declaring 256 colours and holding none",
         [] {
             std::string bytes = BitmapFile(5, 3, RGB(10, 20, 30), RGB(200, 100, 50));
             Put32(bytes, 46, 256);
             return bytes;
         }(),
         true},
    };
    ProgramFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write("picture.bmp", row.bytes);
        const std::wstring path = Wide(folder.Path() + "picture.bmp");
        const std::optional<Picture> loaded = Load(folder.Path() + "picture.bmp");
        ASSERT_TRUE(loaded && loaded->Image);
        const Picture& picture = *loaded;
        Bitmap system(static_cast<HBITMAP>(
            LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
        ASSERT_TRUE(system);
        BITMAP mine{}, theirs{};
        GetObjectW(picture.Image.Get(), sizeof mine, &mine);
        GetObjectW(system.Get(), sizeof theirs, &theirs);
        EXPECT_EQ(mine.bmWidth, theirs.bmWidth);
        EXPECT_EQ(mine.bmHeight, theirs.bmHeight);
        EXPECT_EQ(mine.bmBitsPixel, 24) << "one form for every file";
        EXPECT_EQ(PixelsOf(picture.Image.Get(), mine.bmWidth, mine.bmHeight),
                  PixelsOf(system.Get(), theirs.bmWidth, theirs.bmHeight));
    }
}

// A kind Wine's loader and Qt's reader draw differently: the window draws
// what the shared decoder gives, the bottom-left colour left out.
TEST(Win32Pictures, DecodedPictureIsDrawnAsTheDecoderGivesIt) {
    const korvalen::test::DecodedPicture file;
    ProgramFolder folder;
    folder.MakeFolder("Data");
    folder.Write("Data\\ALFA.bmp", file.Bytes());
    PictureSet pictures;
    pictures.LoadPictures(folder.Path(), 1, [](const PictureMessage&) {});
    HDC screen = GetDC(nullptr);
    MemoryDc target(screen);
    Bitmap surface(CreateCompatibleBitmap(screen, file.Width, file.Height));
    ReleaseDC(nullptr, screen);
    target.Select(surface.Get());
    Brush grey(CreateSolidBrush(RGB(128, 128, 128)));
    const RECT all{0, 0, file.Width, file.Height};
    FillRect(target.Get(), &all, grey.Get());
    pictures.Draw(target.Get(), 1, 0, 0);
    for (int y = 0; y < file.Height; ++y) {
        for (int x = 0; x < file.Width; ++x) {
            const std::optional<korvalen::test::Rgb> drawn = file.Drawn(x, y);
            const COLORREF expected = drawn ? RGB(drawn->red, drawn->green, drawn->blue) : RGB(128, 128, 128);
            EXPECT_EQ(GetPixel(target.Get(), x, y), expected) << x << "," << y;
        }
    }
}

// Drawn over grey: the key colour leaves the grey, everything else is drawn.
TEST(Win32Pictures, DrawingLeavesOutTheBottomLeftColour) {
    ProgramFolder folder;
    folder.MakeFolder("Data");
    // Key colour everywhere but a red stripe: the stripe is the picture.
    std::string bytes = BitmapFile(8, 8, RGB(0, 255, 0), RGB(0, 255, 0));
    for (int x = 0; x < 8; ++x) {
        const std::size_t at =
            54 + 4 * 24 + static_cast<std::size_t>(x) * 3;  // the fifth row from the bottom
        bytes[at] = 0;
        bytes[at + 1] = 0;
        bytes[at + 2] = static_cast<char>(255);
    }
    folder.Write("Data\\ALFA.bmp", bytes);
    PictureSet pictures;
    pictures.LoadPictures(folder.Path(), 1, [](const PictureMessage&) {});

    HDC screen = GetDC(nullptr);
    MemoryDc target(screen);
    Bitmap surface(CreateCompatibleBitmap(screen, 8, 8));
    ReleaseDC(nullptr, screen);
    target.Select(surface.Get());
    Brush grey(CreateSolidBrush(RGB(128, 128, 128)));
    const RECT all{0, 0, 8, 8};
    FillRect(target.Get(), &all, grey.Get());
    pictures.Draw(target.Get(), 1, 0, 0);
    EXPECT_EQ(GetPixel(target.Get(), 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(target.Get(), 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.Get(), 0, 7), RGB(128, 128, 128));

    // The placeholder: black left out, its red ring drawn.
    FillRect(target.Get(), &all, grey.Get());
    pictures.Draw(target.Get(), 2, -6, -26);  // the ring's left edge crosses x = 4..8 at y = 30
    EXPECT_EQ(GetPixel(target.Get(), 0, 0), RGB(128, 128, 128));
    bool red = false;
    for (int x = 0; x < 8; ++x) red = red || GetPixel(target.Get(), x, 4) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace korvalen::ui::win32::test
