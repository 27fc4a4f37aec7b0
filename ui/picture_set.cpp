#include "ui/picture_set.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include "core/catalogue.h"

namespace korvalen::ui {
namespace {

// Whatever colour the bottom-left pixel has is left out when drawing.
QPixmap Transparent(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor key = image.pixelColor(0, image.height() - 1);
    // For a pixmap, MaskInColor is the mode that makes the key colour transparent.
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    return pixmap;
}

QString Entry(const QDir& dir, const QString& name) {
    if (dir.exists(name)) return dir.filePath(name);
    const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

}  // namespace

QString FindFileIgnoringCase(const QString& folder, const QString& name) {
    const QString dir = Entry(QDir(QFileInfo(folder).path()), QFileInfo(folder).fileName());
    if (dir.isEmpty()) return {};
    const QString path = Entry(QDir(dir), name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QPixmap PictureSet::Placeholder() {
    QImage image(PlaceholderSize, PlaceholderSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(255, 0, 0), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(QPoint(10, 10), QPoint(49, 49)));
    painter.drawLine(20, 45, 40, 15);
    painter.end();
    return Transparent(image);
}

void PictureSet::LoadPictures(const QString& programDir, const Complaint& complain) {
    pictures_.clear();
    pictures_.reserve(ModelCount);
    maxPictureWidth_ = 0;
    int maxHeight = 0;
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        const QString relative = QString::fromLatin1(ModelPicturePath(model));
        const QString shownPath = QDir::toNativeSeparators(programDir + relative);
        const QString path =
            FindFileIgnoringCase(programDir + QFileInfo(relative).path(), QFileInfo(relative).fileName());

        QImage image;
        if (path.isEmpty()) {
            complain(QStringLiteral("Файл ") + shownPath + QStringLiteral(" не найден!"));
        } else {
            QImageReader reader(path, "bmp");
            reader.setDecideFormatFromContent(false);
            image = reader.read();
            if (image.isNull()) {
                complain(QStringLiteral("Файл ") + shownPath +
                         QStringLiteral(" не удалось прочитать как рисунок BMP!"));
            }
        }
        pictures_.push_back(image.isNull() ? Placeholder() : Transparent(image));
        maxPictureWidth_ = std::max(maxPictureWidth_, pictures_.back().width());
        maxHeight = std::max(maxHeight, pictures_.back().height());
    }
    pictureBoxHeight_ = maxHeight + 6;
}

void PictureSet::FreePictures() { pictures_.clear(); }

const QPixmap& PictureSet::Picture(int model) const {
    return pictures_.at(static_cast<std::size_t>(model - 1));
}

}  // namespace korvalen::ui
