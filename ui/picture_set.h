#pragma once

// The 64 model pictures, read once at start-up and kept for the whole run,
// so changing the model only draws from memory. What is read, what the user
// is told of a picture that cannot be had, the placeholder put in its place
// and the size of the box are decided here, the same for every front end;
// a front end supplies only the toolkit's part (the Kit): turning a file's
// checked bytes into an image, drawing the placeholder, and the size of an
// image.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/bitmap_check.h"
#include "core/catalogue.h"
#include "platform/capped_read.h"
#include "platform/folder_lookup.h"
#include "ui/model_pictures.h"

namespace korvalen::ui {

// What the user is told of a picture that cannot be shown (a PictureMessage),
// naming the file as it was found, or where it was looked for.
std::string PictureMissingText(std::string_view shownPath);
std::string PictureUnreadableText(std::string_view shownPath);
// Something other than a file is there (a FIFO, a device).
std::string PictureNotAFileText(std::string_view shownPath);
std::string PictureTooLargeText(std::string_view shownPath);
std::string PictureFileTooLargeText(std::string_view shownPath);

// What stands for a picture that cannot be had: a red ring crossed by a
// stroke, on black, which is the colour left out. Every toolkit draws it with
// these numbers, so it looks the same everywhere.
struct PlaceholderShape {
    static constexpr int Size = 60;
    static constexpr int PenWidth = 5;
    // The ring's bounding box, its right and bottom edges excluded.
    static constexpr int RingLeft = 10, RingTop = 10, RingRight = 50, RingBottom = 50;
    static constexpr int StrokeX1 = 20, StrokeY1 = 45, StrokeX2 = 40, StrokeY2 = 15;
};

// A model's picture file: where it is, in the form messages name it, and, once
// it has been read and CheckBitmapFile found it readable, its bytes.
// Complaint is what the user is told instead, when it is not.
struct PictureFile {
    std::string Path;
    platform::ReadBytes Bytes;
    std::string Complaint;
};

// Reads the file at path, which is there, if it is no larger than any
// picture the set takes, and checks it.
PictureFile ReadPictureFile(std::string path);

// The pictures' folder, Data/ in the program's folder, each name in it looked
// up as spelt and then without regard to case, since picture folders come
// over from systems where case does not matter.
class PictureFolder {
public:
    // programDir ends in a separator.
    explicit PictureFolder(const std::string& programDir);

    // The file of one model, read and checked.
    PictureFile Read(std::int32_t model);

private:
    std::string programDir_;
    std::string dataDir_;  // ending in a separator; empty when there is none
    std::optional<platform::FolderLookup> data_;
};

// The set over one toolkit's images. Kit, a small value copied to whatever
// thread reads, gives:
//   Kit::Image                                 an image, movable
//   std::optional<Image> Decode(const PictureFile&) const
//                                              nothing when the checked bytes
//                                              do not give a picture it can hold
//   Image Placeholder() const                  drawn from PlaceholderShape
//   int Width(const Image&) const, int Height(const Image&) const
template <typename Kit>
class BasicPictureSet : public ModelPictures {
public:
    using Image = typename Kit::Image;

    // The pictures of one folder as read, with what was wrong with them.
    struct ReadResult {
        std::string ProgramDir;
        // Position model - 1; nothing where the placeholder stands.
        std::vector<std::optional<Image>> Pictures;
        std::optional<Image> Placeholder;        // drawn once, when some picture needs it
        std::vector<PictureMessage> Complaints;  // in model order
    };

    explicit BasicPictureSet(Kit kit = {}) : kit_(std::move(kit)) {}

    // Reads and decodes the pictures of programDir, each file once; touches
    // no window, so it runs on any thread.
    static ReadResult ReadPictures(std::string programDir, const Kit& kit = {}) {
        ReadResult result;
        result.Pictures.reserve(ModelCount);
        PictureFolder folder(programDir);
        for (std::int32_t model = 1; model <= ModelCount; ++model) {
            PictureFile file = folder.Read(model);
            std::optional<Image> image;
            if (file.Complaint.empty()) {
                image = kit.Decode(file);
                if (!image) file.Complaint = PictureUnreadableText(file.Path);
            }
            if (!image) {
                result.Complaints.push_back(PictureMessage{std::move(file.Complaint)});
                if (!result.Placeholder) result.Placeholder = kit.Placeholder();
            }
            result.Pictures.push_back(std::move(image));
        }
        result.ProgramDir = std::move(programDir);
        return result;
    }

    // Starts reading the pictures of programDir on a thread of their own, so
    // that the window's controls are made meanwhile; LoadPictures takes them.
    void StartReading(std::string programDir) {
        try {
            reading_ =
                std::async(std::launch::async, &BasicPictureSet::ReadPictures, std::move(programDir), kit_);
        } catch (const std::system_error&) {
            // No thread to be had: LoadPictures reads them itself.
        }
    }

    // A file that is missing or does not decode is reported and replaced by
    // the placeholder. Takes what StartReading read, once it is there.
    void LoadPictures(std::string_view programDir, const Complaint& complain) override {
        ReadResult read;
        if (reading_.valid()) read = reading_.get();
        if (read.Pictures.empty() || read.ProgramDir != programDir)
            read = ReadPictures(std::string(programDir), kit_);
        pictures_ = std::move(read.Pictures);
        placeholder_ = std::move(read.Placeholder);
        maxPictureWidth_ = 0;
        int maxHeight = 0;
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            const Image& picture = At(i);
            maxPictureWidth_ = std::max(maxPictureWidth_, kit_.Width(picture));
            maxHeight = std::max(maxHeight, kit_.Height(picture));
        }
        pictureBoxHeight_ = maxHeight + 6;
        for (const PictureMessage& complaint : read.Complaints) complain(complaint);
    }

    void FreePictures() override {
        pictures_.clear();
        placeholder_.reset();
    }

    bool Loaded() const { return !pictures_.empty(); }
    const Image& PictureOf(int model) const { return At(static_cast<std::size_t>(model - 1)); }
    int MaxPictureWidth() const { return maxPictureWidth_; }
    int PictureBoxHeight() const { return pictureBoxHeight_; }
    PictureBoxSize Box() const override { return {maxPictureWidth_, pictureBoxHeight_}; }
    std::optional<PictureSize> SizeOf(std::int32_t model) const override {
        if (!Loaded()) return std::nullopt;
        const Image& picture = PictureOf(model);
        return PictureSize{kit_.Width(picture), kit_.Height(picture)};
    }

private:
    const Image& At(std::size_t index) const {
        const std::optional<Image>& picture = pictures_.at(index);
        return picture ? *picture : *placeholder_;
    }

    Kit kit_;
    std::future<ReadResult> reading_;
    std::vector<std::optional<Image>> pictures_;  // position model - 1
    std::optional<Image> placeholder_;
    int maxPictureWidth_ = 0;
    int pictureBoxHeight_ = 0;
};

}  // namespace korvalen::ui
