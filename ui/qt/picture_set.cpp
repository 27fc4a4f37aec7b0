#include "ui/qt/picture_set.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <optional>

#include "core/catalogue.h"

namespace korvalen::ui {
namespace {

// Whatever colour the bottom-left pixel has is left out when drawing.
QImage Transparent(QImage image) {
    // Compared after the conversion, so a key with an alpha of its own matches too.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1))[0];
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + width, key, QRgb{0});
    }
    return image;
}

// Names are looked up exactly first; the folder is listed, once, only when
// one is not there as written.
class Folder {
public:
    explicit Folder(const QString& path) : dir_(path) {}

    QString Find(const QString& name) {
        if (dir_.exists(name)) return dir_.filePath(name);
        if (!listed_) {
            entries_ = dir_.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            listed_ = true;
        }
        for (const QString& entry : entries_) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir_.filePath(entry);
        }
        return {};
    }

private:
    QDir dir_;
    QStringList entries_;
    bool listed_ = false;
};

}  // namespace

QImage PictureSet::Placeholder() {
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
    const QString dataName = QFileInfo(QString::fromLatin1(ModelPicturePath(1))).path();
    const QString dataDir = Folder(programDir).Find(dataName);
    std::optional<Folder> data;
    if (!dataDir.isEmpty() && QFileInfo(dataDir).isDir()) data.emplace(dataDir);
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        const QString relative = QString::fromLatin1(ModelPicturePath(model));
        const QString shownPath = QDir::toNativeSeparators(programDir + relative);
        QString path = data ? data->Find(QFileInfo(relative).fileName()) : QString();
        if (!path.isEmpty() && !QFileInfo(path).isFile()) path.clear();

        QImage image;
        if (path.isEmpty()) {
            complain(QStringLiteral("Файл ") + shownPath + QStringLiteral(" не найден!"));
        } else {
            // The built-in BMP reader only: probing the other format plugins
            // would load every one of them at each start.
            QImageReader reader(path, "bmp");
            reader.setAutoDetectImageFormat(false);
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

const QImage& PictureSet::Picture(int model) const {
    return pictures_.at(static_cast<std::size_t>(model - 1));
}

}  // namespace korvalen::ui
