#include <QPainter>

#include <fstream>

#include "core/bitmap_check.h"
#include "core/catalogue.h"
#include "tests/bitmap_builder.h"
#include "tests/decoded_picture.h"
#include "ui/qt/picture_set.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

using korvalen::test::BitmapBuilder;
using Pictures = WindowTest;

QImage Solid(int width, int height, QColor body, QColor background) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.fillRect(2, 2, width - 4, height - 4, body);
    return image;
}

TEST_F(Pictures, EmptyDataFolderGivesPlaceholdersEverywhere) {
    RemoveData();
    TForm1& form = Open();
    ASSERT_EQ(messages_.size(), 64u);
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        EXPECT_EQ(messages_[i].Icon, IconNone);
        EXPECT_EQ(messages_[i].Caption, "Ошибка");
    }
    EXPECT_EQ(messages_[0].Text, QString::fromStdString("Файл " + Dir() + "Data/ALFA.bmp не найден!"));
    EXPECT_EQ(messages_[63].Text, QString::fromStdString("Файл " + Dir() + "Data/ZCX5.bmp не найден!"));
    EXPECT_EQ(form.Pictures().MaxPictureWidth(), 60);
    EXPECT_EQ(form.Pictures().PictureBoxHeight(), 66);

    // Grey box from (1, 1) to (60, 66) with the far edges left out, the
    // placeholder at (0, 3) with its black left out, the name at x = 70.
    const QImage shot = form.grab().toImage();
    const QColor face = form.palette().color(QPalette::Button);
    const struct {
        QPoint at;
        QColor colour;
    } rows[] = {
        {{0, 0}, face},
        {{1, 1}, Qt::black},
        {{59, 65}, Qt::black},
        {{60, 30}, face},
        {{30, 66}, face},
        {{5, 8}, QColor(128, 128, 128)},
        {{30, 13}, QColor(255, 0, 0)},
        {{30, 33}, QColor(255, 0, 0)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(shot.pixelColor(row.at), row.colour) << row.at.x() << "," << row.at.y();
    }
    bool nameInk = false;
    for (int x = 70; x < 80; ++x) {
        for (int y = 10; y < 26; ++y) nameInk |= shot.pixelColor(x, y) != face;
    }
    EXPECT_TRUE(nameInk) << "the identifier starts at x = 70";
    for (int y = 10; y < 26; ++y) EXPECT_EQ(shot.pixelColor(69, y), face);
}

TEST_F(Pictures, WidePictureSetsTheBoxAndOthersAreCentredInIt) {
    WriteSettings("[Model]\r\nLastModel=2\r\n");
    RemoveData();
    for (std::int32_t model = 1; model <= 64; ++model) {
        const QImage image =
            model == 1 ? Solid(120, 40, Qt::blue, Qt::green) : Solid(20, 30, Qt::red, Qt::green);
        WritePicture(std::string(ModelName(model)) + ".bmp", image);
    }
    TForm1& form = Open();
    ASSERT_TRUE(messages_.empty());
    EXPECT_EQ(form.Pictures().MaxPictureWidth(), 120);
    EXPECT_EQ(form.Pictures().PictureBoxHeight(), 46);
    // Model 2: 20 x 30 at (60 - 10, 23 - 15) = (50, 8); its green frame left out.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 8), QColor(128, 128, 128)) << "background colour is transparent";
    EXPECT_EQ(shot.pixelColor(52, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(67, 35), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(68, 36), QColor(128, 128, 128));
}

// Run-length codes that leave pixels out: those get colour index 0, as in a
// Windows bitmap made from the file, never what the decoder's memory held.
TEST_F(Pictures, PixelsNoRunGivesTakeTheFirstColour) {
    BitmapBuilder bitmap;
    bitmap.width = bitmap.height = 40;
    bitmap.bits = 8;
    bitmap.compression = 1;
    bitmap.coloursUsed = bitmap.tableColours = 2;                   // 0 red, 1 the key
    bitmap.pixels = std::string("\x28\1\0\0\0\2\5\5\4\1\0\1", 12);  // the bottom row, a move, four pixels
    std::ofstream(Dir() + "Data/ALFA.bmp", std::ios::binary) << bitmap.Bytes();
    TForm1& form = Open();
    ASSERT_TRUE(messages_.empty());
    const QImage picture = MaskedPicture(form.Pictures().PictureOf(1)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(40, 40));
    EXPECT_EQ(qAlpha(picture.pixel(0, 39)), 0) << "the bottom row is the key colour";
    for (const QPoint at : {QPoint(0, 0), QPoint(20, 20), QPoint(39, 38), QPoint(4, 33), QPoint(9, 33)}) {
        EXPECT_EQ(picture.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
    }
    EXPECT_EQ(qAlpha(picture.pixel(5, 33)), 0) << "a coded pixel of the key colour";
}

TEST_F(Pictures, LargestAllowedPictureIsShown) {
    WritePicture("ALFA.bmp", Solid(MaxPictureSide, MaxPictureSide, Qt::blue, Qt::green));
    TForm1& form = Open();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(form.Pictures().MaxPictureWidth(), MaxPictureSide);
}

// Plain 24-bit pictures, which Qt's reader reads right: what the window
// holds must be, pixel for pixel, what Qt's reader and the masking give: rows
// padded to four bytes, stored from the bottom up or the top down, with
// every header size such files come with.
TEST_F(Pictures, PlainTrueColourPicturesReadAsQtReadsThem) {
    const struct {
        std::uint32_t headerSize;
        std::int32_t width, height;
    } rows[] = {{40, 1, 1},  {40, 2, 3},  {40, 3, 2},   {40, 5, 4},
                {40, 7, -3}, {108, 3, 3}, {124, 5, -2}, {124, 6, 5}};
    std::vector<std::string> files;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        BitmapBuilder bitmap;
        bitmap.headerSize = rows[i].headerSize;
        bitmap.width = rows[i].width;
        bitmap.height = rows[i].height;
        bitmap.ZeroPixels();
        // A few colours, so that some pixels match the bottom-left one and
        // the row padding holds bytes a careless reader would take in.
        for (std::size_t at = 0; at < bitmap.pixels.size(); ++at) {
            bitmap.pixels[at] = static_cast<char>((at * 37 + i) % 5 * 60);
        }
        files.push_back(bitmap.Bytes());
        std::ofstream(Dir() + "Data/" + std::string(ModelName(static_cast<std::int32_t>(i) + 1)) + ".bmp",
                      std::ios::binary)
            << files.back();
    }
    PictureSet set;
    set.LoadPictures(Dir(), 1, [](const PictureMessage& message) { ADD_FAILURE() << message.Text; });
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QImage expected = MaskedPicture(QImage::fromData(QByteArray::fromStdString(files[i]), "BMP"));
        ASSERT_FALSE(expected.isNull()) << i;
        const QImage& held = set.PictureOf(static_cast<int>(i) + 1);
        EXPECT_EQ(held.depth(), 24) << i << ": kept at the file's own depth";
        const QImage picture = MaskedPicture(held);
        EXPECT_EQ(picture.format(), expected.format()) << i;
        ASSERT_EQ(picture.size(), expected.size()) << i;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                EXPECT_EQ(picture.pixel(x, y), expected.pixel(x, y))
                    << "row " << i << " at " << x << "," << y;
            }
        }
    }
}

// A kind Qt's own reader draws too dark: the window draws what the shared
// decoder gives, the bottom-left colour left out, the box's grey showing.
TEST_F(Pictures, DecodedPictureIsDrawnAsTheDecoderGivesIt) {
    const korvalen::test::DecodedPicture file;
    const std::string bytes = file.Bytes();
    RemoveData();
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        std::ofstream(Dir() + "Data/" + std::string(ModelName(model)) + ".bmp", std::ios::binary) << bytes;
    }
    TForm1& form = Open();
    ASSERT_TRUE(messages_.empty());
    // Every picture the same size: the box fits it, with the picture at (0, 3).
    const QImage shot = form.grab().toImage();
    for (int y = 0; y < file.Height; ++y) {
        for (int x = 2; x < file.Width; ++x) {
            const std::optional<korvalen::test::Rgb> drawn = file.Drawn(x, y);
            const QColor expected =
                drawn ? QColor(drawn->red, drawn->green, drawn->blue) : QColor(128, 128, 128);
            EXPECT_EQ(shot.pixelColor(x, y + 3), expected) << x << "," << y;
        }
    }
}

// What the decoder gives back cannot always be held: the conversion then
// gives a null image, which must not be drawn from.
TEST(PictureSet, PictureThatCannotBeHeldGivesNoImage) {
    EXPECT_TRUE(MaskedPicture(QImage()).isNull());
    const QImage masked = MaskedPicture(Solid(6, 6, Qt::red, Qt::green));
    ASSERT_FALSE(masked.isNull());
    EXPECT_EQ(qAlpha(masked.pixel(0, 5)), 0);
    EXPECT_EQ(masked.pixelColor(2, 2), QColor(Qt::red));
}

TEST(PictureSet, PlaceholderIsARedRingCrossedOnTransparentBlack) {
    const QImage placeholder = MaskedPicture(QtPictureKit().Placeholder());
    ASSERT_EQ(placeholder.size(), QSize(60, 60));
    const QImage image = placeholder.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 59)), 0);
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 255) << "the stroke crosses the middle";
    EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0) << "inside the ring is black, left out";
}

}  // namespace
}  // namespace korvalen::ui::qt::test
