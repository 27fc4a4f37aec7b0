// The pictures through the Windows bitmap loader: what decodes, what does
// not, the colour left out, and the box they fix.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap_file.h"
#include "tests/bitmap_builder.h"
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

// The pictures are made from the bytes the check read; they must come out
// as the system's loader makes them from the file.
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
        EXPECT_EQ(mine.bmBitsPixel, theirs.bmBitsPixel);
        EXPECT_EQ(PixelsOf(picture.Image.Get(), mine.bmWidth, mine.bmHeight),
                  PixelsOf(system.Get(), theirs.bmWidth, theirs.bmHeight));
    }
}

std::uint16_t Le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The bytes a DIB section is made from, put against memory that may not be
// read: the section must find its colour table within them.
TEST(Win32Pictures, TheSectionReadsNothingPastTheBytesHandedOver) {
    const auto withColourCount = [](std::string bytes, std::uint32_t count) {
        Put32(bytes, 46, count);
        return bytes;
    };
    const std::string masks32("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0", 12);
    const FileRow rows[] = {
        {"24-bit declaring 256 colours",
         withColourCount(BitmapFile(5, 3, RGB(10, 20, 30), RGB(1, 2, 3)), 256), true},
        {"32-bit with masks declaring 1000 colours",
         withColourCount(Dib(2, 1, 32, BI_BITFIELDS, masks32, std::string(8, '\x40')), 1000), true},
        {"1-bit declaring 200 colours, holding 2",
         withColourCount(Dib(3, 2, 1, BI_RGB, std::string(8, '\x7F'), std::string("\xA0\0\0\0\x40\0\0\0", 8)),
                         200),
         true},
        {"8-bit, the full table", Dib(2, 2, 8, BI_RGB, std::string(1024, '\x55'), std::string(8, '\x03')),
         true},
    };
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    auto* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string info = DibInfoBytes(row.bytes);
        ASSERT_FALSE(info.empty());
        char* at = pages + page - info.size();
        std::memcpy(at, info.data(), info.size());
        void* bits = nullptr;
        Bitmap section(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(at), DIB_RGB_COLORS,
                                        &bits, nullptr, 0));
        // Wine answers a fault inside the call with the fault's code for a handle.
        BITMAP made{};
        ASSERT_EQ(GetObjectW(section.Get(), sizeof made, &made), static_cast<int>(sizeof made));
        EXPECT_EQ(made.bmBitsPixel, Le16(info, 14));
        EXPECT_NE(bits, nullptr);
    }
    VirtualFree(pages, 0, MEM_RELEASE);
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
    pictures.LoadPictures(folder.Path(), [](const PictureMessage&) {});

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
