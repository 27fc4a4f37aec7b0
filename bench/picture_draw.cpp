// How long a picture takes to draw as the window keeps it now, at 24 bits
// with the picture shown also held masked at 32 bits, against the 32-bit
// masked form every picture was kept in before, drawn in the same run onto
// the two forms a window's surface comes in: a repaint of the picture shown,
// and a change of model (every draw another picture). For the record, a
// 24-bit image drawn as it is, with nothing left out. Then the memory the
// two forms take for the pictures given.
//
//   picture_draw DATA_FOLDER   the pictures of that folder (the 64 samples)
//   picture_draw               64 made-up pictures of 512 x 512
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "platform/capped_read.h"
#include "ui/qt/picture_set.h"

namespace {

using korvalen::ui::PictureFile;
using korvalen::ui::qt::QtPictureKit;

// A vehicle-like sprite: a rounded body with windows on the key colour.
korvalen::platform::ReadBytes MadeUpFile(int side, int seed) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40 + seed, 80, 160));
    painter.drawRoundedRect(QRectF(side * 0.2, side * 0.05, side * 0.6, side * 0.9), side * 0.1, side * 0.1);
    painter.setBrush(QColor(200, 220, 240));
    painter.drawEllipse(QRectF(side * 0.3, side * 0.15, side * 0.4, side * 0.2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    korvalen::platform::ReadBytes file(static_cast<std::size_t>(bytes.size()));
    std::copy(bytes.cbegin(), bytes.cend(), file.data());
    return file;
}

double SecondsPerDraw(QImage& target, int draws, const auto& draw) {
    QPainter painter(&target);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i) draw(painter);
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / draws;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::vector<QImage> pictures;
    for (std::int32_t model = 1; model <= korvalen::ModelCount; ++model) {
        PictureFile file;
        if (argc > 1) {
            file = korvalen::ui::ReadPictureFile(std::string(argv[1]) + "/" +
                                                 std::string(korvalen::ModelName(model)) + ".bmp");
        } else {
            file.Bytes = MadeUpFile(512, model);
        }
        auto picture = QtPictureKit().Decode(file);
        if (!picture) {
            std::fprintf(stderr, "picture %d does not decode\n", model);
            return 1;
        }
        pictures.push_back(std::move(*picture));
    }
    std::vector<QImage> old;
    for (const QImage& picture : pictures) old.push_back(korvalen::ui::qt::MaskedPicture(picture));
    int width = 0, height = 0;
    for (const QImage& picture : pictures) {
        width = std::max(width, picture.width());
        height = std::max(height, picture.height());
    }

    const int draws = std::max(64, 20'000'000 / (width * height));
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage target(width + 6, height + 6, format);
        target.fill(QColor(128, 128, 128));
        double repaint32 = 1e9, change32 = 1e9, repaint = 1e9, change = 1e9, plain24 = 1e9;
        for (int round = 0; round < 15; ++round) {
            std::size_t next = 0;
            repaint32 = std::min(repaint32, SecondsPerDraw(target, draws, [&](QPainter& painter) {
                                     painter.drawImage(3, 3, old[0]);
                                 }));
            change32 = std::min(change32, SecondsPerDraw(target, draws, [&](QPainter& painter) {
                                    painter.drawImage(3, 3, old[next++ % old.size()]);
                                }));
            {  // the picture shown, made before it is repainted
                QPainter painter(&target);
                korvalen::ui::qt::DrawPicture(painter, 3, 3, pictures[0]);
            }
            repaint = std::min(repaint, SecondsPerDraw(target, draws, [&](QPainter& painter) {
                                   korvalen::ui::qt::DrawPicture(painter, 3, 3, pictures[0]);
                               }));
            next = 1;
            change =
                std::min(change, SecondsPerDraw(target, draws, [&](QPainter& painter) {
                             korvalen::ui::qt::DrawPicture(painter, 3, 3, pictures[next++ % pictures.size()]);
                         }));
            next = 0;
            plain24 = std::min(plain24, SecondsPerDraw(target, draws, [&](QPainter& painter) {
                                   painter.drawImage(3, 3, pictures[next++ % pictures.size()]);
                               }));
        }
        std::printf(
            "onto %s, a draw: repaint %.2f us against %.2f us: ratio %.3f; change of model %.2f us "
            "against %.2f us: ratio %.3f; (24 bits drawn as they are: %.2f us, ratio %.3f)\n",
            format == QImage::Format_RGB32 ? "RGB32" : "ARGB32_Premultiplied", repaint * 1e6, repaint32 * 1e6,
            repaint / repaint32, change * 1e6, change32 * 1e6, change / change32, plain24 * 1e6,
            plain24 / change32);
    }

    double bytes24 = 0, bytes32 = 0, largest32 = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        bytes24 += static_cast<double>(pictures[i].sizeInBytes());
        bytes32 += static_cast<double>(old[i].sizeInBytes());
        largest32 = std::max(largest32, static_cast<double>(old[i].sizeInBytes()));
    }
    std::printf(
        "memory: 24 bits %.2f MB and the picture shown at 32 bits %.2f MB, against 32 bits %.2f MB: "
        "ratio %.3f\n",
        bytes24 / 1e6, largest32 / 1e6, bytes32 / 1e6, (bytes24 + largest32) / bytes32);
    return 0;
}
