// The pictures through the Windows bitmap loader: what decodes, what does
// not, the colour left out, and the box they fix.
#include <gtest/gtest.h>

#include <windows.h>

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
