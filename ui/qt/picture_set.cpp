#include "ui/qt/picture_set.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/catalogue.h"
#include "ui/bitmap_file.h"

namespace korvalen::ui {

QImage MaskedPicture(QImage image) {
    // Opaque 32-bit pixels are premultiplied ones already but for the alpha
    // byte, which the pass below sets: they need no conversion of their own.
    const bool opaque32 = image.format() == QImage::Format_RGB32 &&
                          image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    // Compared after the conversion, so a key with an alpha of its own matches too.
    if (!opaque32) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The conversion gives a null image when memory runs out.
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return {};
    const QRgb alpha = opaque32 ? 0xff000000u : 0u;
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto* const pixels = reinterpret_cast<QRgb*>(image.bits());
    if (!pixels) return {};
    const QRgb key = pixels[(height - 1) * stride] | alpha;
    for (int y = 0; y < height; ++y) {
        QRgb* const line = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] | alpha;
            line[x] = pixel == key ? QRgb{0} : pixel;
        }
    }
    return image;
}

namespace {

// Nothing when the file cannot be read, or is larger than any picture the
// set takes, which is then not read into memory.
std::optional<QByteArray> ReadPictureFile(const QString& path, bool& tooLarge) {
    QFile file(path);
    // Read straight into the bytes kept, in one piece: no buffer of the file's own.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    const qint64 size = file.size();
    tooLarge = size > static_cast<qint64>(MaxPictureFileBytes);
    if (tooLarge) return std::nullopt;
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// Qt's reader takes each pixel through its general path, and the picture
// then needs a pass of its own to be masked: the plain 24-bit kind, which
// pictures nearly always come in, is read here straight into the form it is
// drawn from, the key colour left out on the way. Nothing for any other
// kind; a null image when memory runs out. Only for a file CheckBitmapFile
// found readable: its header and its rows are whole.
std::optional<QImage> ReadPlainTrueColour(std::string_view bytes) {
    const auto byte = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<uchar>(bytes[at]));
    };
    const auto u16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint32_t headerSize = u32(14);
    if ((headerSize != 40 && headerSize != 108 && headerSize != 124) || u16(28) != 24 || u32(30) != 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto storedHeight = static_cast<std::int32_t>(u32(22));
    const bool topDown = storedHeight < 0;
    const std::int32_t height = topDown ? -storedHeight : storedHeight;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return QImage();
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const auto* const data = reinterpret_cast<const uchar*>(bytes.data()) + u32(10);
    // Rows are stored from the bottom up unless the height is negative.
    const auto row = [&](std::int32_t y) {
        return data + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    };
    const uchar* const bottomLeft = row(height - 1);
    const QRgb key = qRgb(bottomLeft[2], bottomLeft[1], bottomLeft[0]);
    const auto masked = [key](QRgb pixel) { return pixel == key ? QRgb{0} : pixel; };
    for (std::int32_t y = 0; y < height; ++y) {
        const uchar* in = row(y);
        auto* const out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue, green and red with the next pixel's blue, read at once; the
        // last pixel of a row byte by byte, since nothing need follow it.
        for (std::int32_t x = 0; x + 1 < width; ++x, in += 3) {
            std::uint32_t bytes4;
            std::memcpy(&bytes4, in, sizeof bytes4);
            out[x] = masked(qFromLittleEndian(bytes4) | 0xff000000u);
        }
        out[width - 1] = masked(qRgb(in[2], in[1], in[0]));
    }
    return image;
}

// A picture the set can hold, or the reason it cannot, in the user's words.
QImage ReadPicture(const QString& path, const QString& shownPath, QString& complaint) {
    const auto unreadable = [&] {
        return QString::fromStdString(PictureUnreadableText(shownPath.toStdString()));
    };
    const auto tooLarge = [&] {
        return QString::fromStdString(PictureTooLargeText(shownPath.toStdString()));
    };
    const auto fileTooLarge = [&] {
        return QString::fromStdString(PictureFileTooLargeText(shownPath.toStdString()));
    };
    bool overLimit = false;
    auto bytes = ReadPictureFile(path, overLimit);
    if (!bytes) {
        complaint = overLimit ? fileTooLarge() : unreadable();
        return {};
    }
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    switch (CheckBitmapFile(view)) {
        case BitmapCheck::Readable: break;
        case BitmapCheck::TooLarge: complaint = tooLarge(); return {};
        case BitmapCheck::FileTooLarge: complaint = fileTooLarge(); return {};
        case BitmapCheck::Unreadable: complaint = unreadable(); return {};
    }
    if (std::optional<QImage> plain = ReadPlainTrueColour(view)) {
        if (plain->isNull()) complaint = unreadable();
        return *std::move(plain);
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
            complaint = unreadable();
            return {};
        }
        std::fill_n(decoded.scanLine(span.Y) + span.X, span.Length, uchar{0});
    }
    QImage image = MaskedPicture(std::move(decoded));
    if (image.isNull()) complaint = unreadable();
    return image;
}

// A folder's entries, listed once, so finding all the pictures in it costs
// one listing rather than a look-up each. Names are found as written first,
// then without regard to case.
class Folder {
public:
    explicit Folder(const QString& path)
        : dir_(path),
          entries_(
              dir_.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        names_.reserve(entries_.size());
        for (const QFileInfo& entry : entries_) names_.push_back(entry.fileName());
    }

    // The entry named name; a null one when there is none.
    QFileInfo Find(const QString& name) const {
        qsizetype found = names_.indexOf(name);
        for (qsizetype i = 0; found < 0 && i < names_.size(); ++i) {
            if (names_[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        }
        return found < 0 ? QFileInfo() : entries_[found];
    }

    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    QDir dir_;
    QFileInfoList entries_;
    QStringList names_;  // of the entries, in their order
};

// The folder named name in programDir, in whatever case; empty when there is none.
QString FindFolder(const QString& programDir, const QString& name) {
    const QString asWritten = QDir(programDir).filePath(name);
    if (QFileInfo(asWritten).isDir()) return asWritten;
    const Folder parent(programDir);
    const QFileInfo found = parent.Find(name);
    return found.isDir() ? parent.FilePath(found.fileName()) : QString();
}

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

PictureSet::ReadResult PictureSet::ReadPictures(const QString& programDir) {
    ReadResult result;
    result.Pictures.reserve(ModelCount);
    const QString dataName = QFileInfo(QString::fromLatin1(ModelPicturePath(1))).path();
    const QString dataDir = FindFolder(programDir, dataName);
    std::optional<Folder> data;
    if (!dataDir.isEmpty()) data.emplace(dataDir);
    QImage placeholder;  // drawn once, shared by every picture that needs one
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        const QString relative = QString::fromLatin1(ModelPicturePath(model));
        const QString name = QFileInfo(relative).fileName();
        const QFileInfo found = data ? data->Find(name) : QFileInfo();

        // Messages name the file as it was found, whatever the case of its
        // name; a missing one, where it was looked for.
        QImage image;
        if (!found.isFile()) {
            const QString looked = data ? data->FilePath(name) : programDir + relative;
            result.Complaints.push_back(
                QString::fromStdString(PictureMissingText(QDir::toNativeSeparators(looked).toStdString())));
        } else {
            const QString path = data->FilePath(found.fileName());
            QString complaint;
            image = ReadPicture(path, QDir::toNativeSeparators(path), complaint);
            if (image.isNull()) result.Complaints.push_back(complaint);
        }
        if (image.isNull()) {
            if (placeholder.isNull()) placeholder = Placeholder();
            image = placeholder;
        }
        result.Pictures.push_back(std::move(image));
    }
    return result;
}

void PictureSet::LoadPictures(const QString& programDir, const Complaint& complain) {
    ReadResult read = ReadPictures(programDir);
    pictures_ = std::move(read.Pictures);
    maxPictureWidth_ = 0;
    int maxHeight = 0;
    for (const QImage& picture : pictures_) {
        maxPictureWidth_ = std::max(maxPictureWidth_, picture.width());
        maxHeight = std::max(maxHeight, picture.height());
    }
    pictureBoxHeight_ = maxHeight + 6;
    for (const QString& complaint : read.Complaints) complain(complaint);
}

void PictureSet::FreePictures() {
    pictures_.clear();
}

const QImage& PictureSet::Picture(int model) const {
    return pictures_.at(static_cast<std::size_t>(model - 1));
}

}  // namespace korvalen::ui
