#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace korvalen::ui {

// The 64 model pictures, read once at start-up and kept for the whole run,
// so changing the model only draws from memory.
// The picture ready for drawing, with the colour of its bottom-left pixel
// left out; a null image when it cannot be held.
QImage MaskedPicture(QImage image);

class PictureSet {
public:
    static constexpr int PlaceholderSize = 60;

    // Called once per picture that could not be had, with the text to show.
    using Complaint = std::function<void(const QString& message)>;

    // The pictures of one folder as read, with what was wrong with them.
    struct ReadResult {
        std::vector<QImage> Pictures;     // position model - 1
        std::vector<QString> Complaints;  // in model order
    };

    // Loads Data/<identifier>.bmp for every model from programDir. A file that
    // is missing or does not decode is reported and replaced by a drawn
    // placeholder.
    void LoadPictures(const QString& programDir, const Complaint& complain);
    void FreePictures();

    bool Loaded() const { return !pictures_.empty(); }
    const QImage& Picture(int model) const;
    int MaxPictureWidth() const { return maxPictureWidth_; }
    int PictureBoxHeight() const { return pictureBoxHeight_; }

    static QImage Placeholder();
    // Reads and decodes the pictures of programDir, each file once.
    static ReadResult ReadPictures(const QString& programDir);

private:
    std::vector<QImage> pictures_;  // position model - 1
    int maxPictureWidth_ = 0;
    int pictureBoxHeight_ = 0;
};

}  // namespace korvalen::ui
