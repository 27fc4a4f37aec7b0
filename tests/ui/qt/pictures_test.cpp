#include <QPainter>

#include <fstream>

#include "../bitmap_builder.h"
#include "core/catalogue.h"
#include "ui/bitmap_file.h"
#include "ui/qt/picture_set.h"
#include "window_fixture.h"

namespace korvalen::ui::test {
namespace {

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
        {{0, 0}, face},         {{1, 1}, Qt::black},          {{59, 65}, Qt::black},       {{60, 30}, face},
        {{30, 66}, face},       {{5, 8}, QColor(128, 128, 128)}, {{30, 13}, QColor(255, 0, 0)},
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

TEST_F(Pictures, OneMissingPicture) {
    WriteSettings("[Model]\r\nLastModel=64\r\n");
    std::filesystem::remove(Dir() + "Data/ZCX5.bmp");
    TForm1& form = Open();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, QString::fromStdString("Файл " + Dir() + "Data/ZCX5.bmp не найден!"));
    EXPECT_EQ(form.Pictures().Picture(64).size(), QSize(60, 60));
}

TEST_F(Pictures, CorruptAndAbsurdFilesAreReportedAndReplaced) {
    std::ofstream(Dir() + "Data/TAXI.bmp", std::ios::binary) << "not a bitmap at all";
    // A valid header that declares 100000 x 100000 pixels of 32 bits.
    std::string header("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    const auto le32 = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
    };
    header += le32(100000) + le32(100000) + std::string("\1\0\x20\0", 4) + std::string(24, '\0');
    std::ofstream(Dir() + "Data/BUS.bmp", std::ios::binary) << header << "tiny";
    TForm1& form = Open();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].Text,
              QString::fromStdString("Файл " + Dir() + "Data/BUS.bmp не удалось прочитать как рисунок BMP!"));
    EXPECT_EQ(messages_[1].Text,
              QString::fromStdString("Файл " + Dir() + "Data/TAXI.bmp не удалось прочитать как рисунок BMP!"));
    EXPECT_EQ(form.Pictures().Picture(50).size(), QSize(60, 60));
    EXPECT_EQ(form.Pictures().Picture(10).size(), QSize(60, 60));
}

TEST_F(Pictures, NamesFoundRegardlessOfCase) {
    RemoveData();
    std::filesystem::rename(Dir() + "Data", Dir() + "data");
    for (std::int32_t model = 1; model <= 64; ++model) {
        std::string name(ModelName(model));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_TRUE(Solid(20, 30, Qt::blue, Qt::green).save(QString::fromStdString(Dir() + "data/" + name + ".BMP")));
    }
    TForm1& form = Open();
    EXPECT_TRUE(messages_.empty()) << messages_.front().Text.toStdString();
    EXPECT_EQ(form.Pictures().MaxPictureWidth(), 20);
    EXPECT_EQ(form.Pictures().PictureBoxHeight(), 36);
}

TEST_F(Pictures, WidePictureSetsTheBoxAndOthersAreCentredInIt) {
    WriteSettings("[Model]\r\nLastModel=2\r\n");
    RemoveData();
    for (std::int32_t model = 1; model <= 64; ++model) {
        const QImage image = model == 1 ? Solid(120, 40, Qt::blue, Qt::green) : Solid(20, 30, Qt::red, Qt::green);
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

// The message names the file that was read, as it is spelt on the disk.
TEST_F(Pictures, FileFoundRegardlessOfCaseIsNamedAsItIs) {
    std::filesystem::rename(Dir() + "Data", Dir() + "data");
    std::filesystem::rename(Dir() + "data/TAXI.bmp", Dir() + "data/taxi.BMP");
    std::ofstream(Dir() + "data/taxi.BMP", std::ios::binary) << "not a bitmap at all";
    std::filesystem::remove(Dir() + "data/ZCX5.bmp");
    Open();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].Text,
              QString::fromStdString("Файл " + Dir() + "data/taxi.BMP не удалось прочитать как рисунок BMP!"));
    EXPECT_EQ(messages_[1].Text, QString::fromStdString("Файл " + Dir() + "data/ZCX5.bmp не найден!"))
        << "a missing one is named in the folder where it was looked for";
}

// The folder is listed once for all the pictures: a name spelt as asked is
// taken before one that differs only in case, and an entry that is no file
// is no picture.
TEST_F(Pictures, NameAsWrittenComesFirstAndAFolderIsNoPicture) {
    std::ofstream(Dir() + "Data/alfa.bmp", std::ios::binary) << "not a bitmap at all";
    std::filesystem::remove(Dir() + "Data/BUS.bmp");
    std::filesystem::create_directory(Dir() + "Data/BUS.bmp");
    TForm1& form = Open();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, QString::fromStdString("Файл " + Dir() + "Data/BUS.bmp не найден!"));
    EXPECT_NE(form.Pictures().Picture(1).size(), QSize(60, 60)) << "ALFA.bmp, not alfa.bmp";
}

// Files whose headers the decoder accepts but whose pixels are not all in
// the file, and pictures beyond the size the set holds.
TEST_F(Pictures, FilesWithoutTheirPixelsOrTooLargeAreReported) {
    const auto file = [](auto edit) {
        BitmapBuilder bitmap;
        edit(bitmap);
        return bitmap.Bytes();
    };
    const struct {
        std::string model;
        std::string bytes;
        std::string complaint;
    } rows[] = {
        {"ALFA", file([](BitmapBuilder& b) { b.width = b.height = 5792; b.pixels.assign(64, '\0'); }),
         "не удалось прочитать как рисунок BMP!"},
        {"ALLARD", file([](BitmapBuilder& b) { b.width = b.height = 40; b.ZeroPixels(); b.pixels.resize(100); }),
         "не удалось прочитать как рисунок BMP!"},
        {"AMDB4", file([](BitmapBuilder& b) { b.ZeroPixels(); b.dataOffset = 4000; }),
         "не удалось прочитать как рисунок BMP!"},
        {"APC", file([](BitmapBuilder& b) {
             b.width = b.height = 4;
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             b.pixels = std::string("\x09\1\0\0", 4);  // past the edge, and no end code
         }),
         "не удалось прочитать как рисунок BMP!"},
        {"BANKVAN", file([](BitmapBuilder& b) { b.width = 600; b.height = 20; b.ZeroPixels(); }),
         "слишком велик: рисунок больше 512\u00a0×\u00a0512 точек!"},
        // Larger than any picture the set takes: not read, so nothing is
        // known of its size.
        {"BMW", std::string(MaxPictureFileBytes + 1, 'x'),
         "слишком велик для рисунка размером до 512\u00a0×\u00a0512 точек!"},
        {"BOXTRUCK", file([](BitmapBuilder& b) {
             b.width = 4;
             b.height = -4;
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             b.pixels = std::string("\4\1\0\0\4\1\0\0\4\1\0\0\4\1\0\1", 16);  // whole, but top-down
         }),
         "не удалось прочитать как рисунок BMP!"},
        {"BUG", file([](BitmapBuilder& b) {
             b.bits = 16;
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
             b.ZeroPixels();
         }),
         "не удалось прочитать как рисунок BMP!"},
    };
    for (const auto& row : rows) {
        std::ofstream(Dir() + "Data/" + row.model + ".bmp", std::ios::binary) << row.bytes;
    }
    TForm1& form = Open();
    ASSERT_EQ(messages_.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(messages_[i].Text,
                  QString::fromStdString("Файл " + Dir() + "Data/" + rows[i].model + ".bmp " + rows[i].complaint));
        EXPECT_EQ(form.Pictures().Picture(static_cast<int>(i) + 1).size(), QSize(60, 60)) << rows[i].model;
    }
}

// Run-length codes that leave pixels out: those get colour index 0, as in a
// Windows bitmap made from the file, never what the decoder's memory held.
TEST_F(Pictures, PixelsNoRunGivesTakeTheFirstColour) {
    BitmapBuilder bitmap;
    bitmap.width = bitmap.height = 40;
    bitmap.bits = 8;
    bitmap.compression = 1;
    bitmap.coloursUsed = bitmap.tableColours = 2;  // 0 red, 1 the key
    bitmap.pixels = std::string("\x28\1\0\0\0\2\5\5\4\1\0\1", 12);  // the bottom row, a move, four pixels
    std::ofstream(Dir() + "Data/ALFA.bmp", std::ios::binary) << bitmap.Bytes();
    TForm1& form = Open();
    ASSERT_TRUE(messages_.empty());
    const QImage picture = form.Pictures().Picture(1).convertToFormat(QImage::Format_ARGB32);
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

// Plain 24-bit pictures are read without Qt's reader; what the window then
// holds must be, pixel for pixel, what Qt's reader and the masking give:
// rows padded to four bytes, stored from the bottom up or the top down, with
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
    const PictureSet::ReadResult read = PictureSet::ReadPictures(QString::fromStdString(Dir()));
    ASSERT_TRUE(read.Complaints.empty()) << read.Complaints.front().toStdString();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QImage expected = MaskedPicture(QImage::fromData(QByteArray::fromStdString(files[i]), "BMP"));
        ASSERT_FALSE(expected.isNull()) << i;
        const QImage& picture = read.Pictures[i];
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
    const QImage placeholder = PictureSet::Placeholder();
    ASSERT_EQ(placeholder.size(), QSize(60, 60));
    const QImage image = placeholder.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 59)), 0);
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 255) << "the stroke crosses the middle";
    EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0) << "inside the ring is black, left out";
}

}  // namespace
}  // namespace korvalen::ui::test
