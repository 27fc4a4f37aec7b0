#include "ui/qt/picture_set.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "core/catalogue.h"
#include "ui/bitmap_file.h"

namespace korvalen::ui {

QImage MaskedPicture(QImage image) {
    // Compared after the conversion, so a key with an alpha of its own matches too.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The conversion gives a null image when memory runs out.
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return {};
    const QRgb key = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1))[0];
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + width, key, QRgb{0});
    }
    return image;
}

namespace {

// Nothing when the file cannot be read, or is larger than any picture the
// set takes, which is then not read into memory.
std::optional<QByteArray> ReadPictureFile(const QString& path, bool& tooLarge) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(static_cast<qint64>(MaxPictureFileBytes) + 1);
    tooLarge = bytes.size() > static_cast<qsizetype>(MaxPictureFileBytes);
    if (tooLarge || file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// A picture the set can hold, or the reason it cannot, in the user's words.
QImage ReadPicture(const QString& path, const QString& shownPath, QString& complaint) {
    const std::string shown = shownPath.toStdString();
    const QString unreadable = QString::fromStdString(PictureUnreadableText(shown));
    const QString tooLarge = QString::fromStdString(PictureTooLargeText(shown));
    const QString fileTooLarge = QString::fromStdString(PictureFileTooLargeText(shown));
    bool overLimit = false;
    auto bytes = ReadPictureFile(path, overLimit);
    if (!bytes) {
        complaint = overLimit ? fileTooLarge : unreadable;
        return {};
    }
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    switch (CheckBitmapFile(view)) {
        case BitmapCheck::Readable: break;
        case BitmapCheck::TooLarge: complaint = tooLarge; return {};
        case BitmapCheck::FileTooLarge: complaint = fileTooLarge; return {};
        case BitmapCheck::Unreadable: complaint = unreadable; return {};
    }
    // The built-in BMP reader only: probing the other format plugins would
    // load every one of them at each start.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage decoded = reader.read();
    // Run-length codes may leave pixels out; the decoder leaves them as the
    // memory it got.
    for (const PixelSpan& span : UncodedPixels(view)) {
        if (decoded.format() != QImage::Format_Indexed8 || span.Y >= decoded.height() ||
            span.X + span.Length > decoded.width()) {
            complaint = unreadable;
            return {};
        }
        std::fill_n(decoded.scanLine(span.Y) + span.X, span.Length, uchar{0});
    }
    QImage image = MaskedPicture(std::move(decoded));
    if (image.isNull()) complaint = unreadable;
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
    return MaskedPicture(image);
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
        const QString name = QFileInfo(relative).fileName();
        QString path = data ? data->Find(name) : QString();
        if (!path.isEmpty() && !QFileInfo(path).isFile()) path.clear();

        // Messages name the file as it was found, whatever the case of its
        // name; a missing one, where it was looked for.
        QImage image;
        if (path.isEmpty()) {
            const QString looked = data ? QDir(dataDir).filePath(name) : programDir + relative;
            complain(
                QString::fromStdString(PictureMissingText(QDir::toNativeSeparators(looked).toStdString())));
        } else {
            QString complaint;
            image = ReadPicture(path, QDir::toNativeSeparators(path), complaint);
            if (image.isNull()) complain(complaint);
        }
        pictures_.push_back(image.isNull() ? Placeholder() : image);
        maxPictureWidth_ = std::max(maxPictureWidth_, pictures_.back().width());
        maxHeight = std::max(maxHeight, pictures_.back().height());
    }
    pictureBoxHeight_ = maxHeight + 6;
}

void PictureSet::FreePictures() {
    pictures_.clear();
}

const QImage& PictureSet::Picture(int model) const {
    return pictures_.at(static_cast<std::size_t>(model - 1));
}

}  // namespace korvalen::ui
