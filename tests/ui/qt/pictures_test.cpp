#include <QPainter>

#include <fstream>

#include "core/catalogue.h"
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
