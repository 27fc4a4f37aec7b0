// The pictures through the Windows bitmap loader: what decodes, what does
// not, the colour left out, and the box they fix.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ui/win32/picture_set.h"
#include "ui/win32/text.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

struct FileRow {
    const char* name;
    std::string bytes;
    bool decodes;
};

std::string Truncated() { return BitmapFile(20, 10, RGB(1, 2, 3), RGB(1, 2, 3)).substr(0, 40); }

std::string AbsurdSize() {
    std::string bytes = BitmapFile(4, 4, RGB(1, 2, 3), RGB(1, 2, 3));
    // 100000 x 100000 claimed, 16 pixels given.
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(18 + i)] = static_cast<char>((100000 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(22 + i)] = static_cast<char>((100000 >> (8 * i)) & 0xFF);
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
        const Picture picture = PictureSet::LoadBitmapFile(Wide(folder.Path() + "picture.bmp"));
        EXPECT_EQ(static_cast<bool>(picture.Image), row.decodes);
        if (row.decodes) {
            EXPECT_EQ(picture.Width, 20);
            EXPECT_EQ(picture.Height, 10);
            EXPECT_EQ(picture.Key, RGB(9, 9, 9));  // the bottom-left pixel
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
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    const std::size_t dataOffset = 54 + table.size();
    Put32(bytes, 2, static_cast<std::uint32_t>(dataOffset + rows.size()));
    Put32(bytes, 10, static_cast<std::uint32_t>(dataOffset));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<char>(bits);
    Put32(bytes, 30, compression);
    if (bits <= 8) Put32(bytes, 46, static_cast<std::uint32_t>(table.size() / 4));  // the colours given
    return bytes + table + rows;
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
        const Picture picture = PictureSet::LoadBitmapFile(path);
        ASSERT_TRUE(picture.Image);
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

// Files the system would take and draw as nothing, and one too large to be
// read at all: each gets its message and the placeholder.
TEST(Win32Pictures, FilesDrawnAsNothingOrTooLargeAreRefused) {
    const std::string palette = std::string("\x10\x20\x30\0\xF0\xE0\xD0\0\0\0\xFF\0\0\xFF\0\0", 16);
    const std::string allOnes(12, '\xFF');
    ProgramFolder folder;
    folder.MakeFolder("Data");
    // Run-length codes, whole and ended, for a picture stored top-down.
    folder.Write("Data\\ALFA.bmp", Dib(4, -2, 8, BI_RLE8, palette, std::string("\4\1\0\0\4\2\0\1", 8)));
    folder.Write("Data\\ALLARD.bmp", Dib(2, 1, 16, BI_BITFIELDS, allOnes, std::string("\x1F\0\xE0\x07", 4)));
    folder.Write("Data\\AMDB4.bmp",
                 BitmapFile(41, 27, RGB(1, 2, 3), RGB(1, 2, 3)) + std::string(2 << 20, '\0'));
    std::vector<std::string> complaints;
    PictureSet pictures;
    pictures.LoadPictures(folder.Path(), [&](const std::string& message) { complaints.push_back(message); });
    ASSERT_EQ(complaints.size(), 64u);
    const std::string data = "Файл " + folder.Path() + "Data\\";
    EXPECT_EQ(complaints[0], data + "ALFA.bmp не удалось прочитать как рисунок BMP!");
    EXPECT_EQ(complaints[1], data + "ALLARD.bmp не удалось прочитать как рисунок BMP!");
    EXPECT_EQ(complaints[2],
              data + "AMDB4.bmp слишком велик для рисунка размером до 512\u00a0×\u00a0512 точек!");
    for (int model = 1; model <= 3; ++model) EXPECT_EQ(pictures.PictureOf(model).Width, 60) << model;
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

TEST(Win32Pictures, DamagedAndMissingFilesGiveTheirMessagesAndThePlaceholder) {
    ProgramFolder folder;
    folder.MakeFolder("Data");
    folder.Write("Data\\ALFA.bmp", BitmapFile(120, 30, RGB(200, 0, 0), RGB(0, 255, 0)));
    folder.Write("Data\\ZCX5.bmp", "not a bitmap");
    std::vector<std::string> complaints;
    PictureSet pictures;
    pictures.LoadPictures(folder.Path(), [&](const std::string& message) { complaints.push_back(message); });
    ASSERT_EQ(complaints.size(), 63u);
    EXPECT_EQ(complaints[0], "Файл " + folder.Path() + "Data\\ALLARD.bmp не найден!");
    EXPECT_EQ(complaints[62], "Файл " + folder.Path() + "Data\\ZCX5.bmp не удалось прочитать как рисунок BMP!");
    EXPECT_EQ(pictures.MaxPictureWidth(), 120);
    EXPECT_EQ(pictures.PictureBoxHeight(), 66);
    EXPECT_EQ(pictures.PictureOf(64).Width, 60);
}

// Drawn over grey: the key colour leaves the grey, everything else is drawn.
TEST(Win32Pictures, DrawingLeavesOutTheBottomLeftColour) {
    ProgramFolder folder;
    folder.MakeFolder("Data");
    // Key colour everywhere but a red stripe: the stripe is the picture.
    std::string bytes = BitmapFile(8, 8, RGB(0, 255, 0), RGB(0, 255, 0));
    for (int x = 0; x < 8; ++x) {
        const std::size_t at = 54 + 4 * 24 + static_cast<std::size_t>(x) * 3;  // the fifth row from the bottom
        bytes[at] = 0;
        bytes[at + 1] = 0;
        bytes[at + 2] = static_cast<char>(255);
    }
    folder.Write("Data\\ALFA.bmp", bytes);
    PictureSet pictures;
    pictures.LoadPictures(folder.Path(), [](const std::string&) {});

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
