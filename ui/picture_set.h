#pragma once

// The 64 model pictures. Every file is checked at start-up, from its headers,
// so that the user hears of each picture that cannot be had before the
// window shows and the box's size is known; only the picture shown is decoded
// before the first paint, the others when they are first shown, those a key
// away beforehand on a thread of their own, and only those near the one
// shown are kept. What is read, what the user is told of a picture that
// cannot be had, the placeholder put in its place and the size of the box
// are decided here, the same for every front end; a front end supplies only
// the toolkit's part (the Kit): turning a file's checked bytes into an image,
// drawing the placeholder, and the size of an image.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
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

// A model's picture file as checked at start-up: where it is, the size of
// its picture when it can be drawn, and otherwise what the user is told.
struct CheckedPicture {
    std::string Path;
    std::string Complaint;
    PictureSize Size;
};

// Checks the file at path, which is there, from its headers and its size,
// reading its pixels only where they are run-length codes.
CheckedPicture CheckPictureFile(std::string path);

// The pictures' folder, Data/ in the program's folder, each name in it looked
// up as spelt and then without regard to case, since picture folders come
// over from systems where case does not matter.
class PictureFolder {
public:
    // programDir ends in a separator.
    explicit PictureFolder(const std::string& programDir);

    // The file of one model, checked.
    CheckedPicture Check(std::int32_t model);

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
// Decode and Placeholder are called on any thread.
template <typename Kit>
class BasicPictureSet : public ModelPictures {
public:
    using Image = typename Kit::Image;

    // Models on either side of the one shown whose pictures are kept; those
    // a key away are decoded before they are asked for.
    static constexpr std::int32_t KeptAround = 2;

    // The pictures of one folder as checked, with what was wrong with them.
    struct ReadResult {
        std::string ProgramDir;
        std::vector<CheckedPicture> Files;  // position model - 1
        std::optional<Image> Placeholder;   // drawn once, when some picture needs it
    };

    explicit BasicPictureSet(Kit kit = {}) : kit_(std::move(kit)) {}
    ~BasicPictureSet() override { StopDecoding(); }
    BasicPictureSet(const BasicPictureSet&) = delete;
    BasicPictureSet& operator=(const BasicPictureSet&) = delete;

    // Checks the pictures of programDir, each file once; touches no window,
    // so it runs on any thread.
    static ReadResult ReadPictures(std::string programDir, const Kit& kit = {}) {
        ReadResult result;
        result.Files.reserve(ModelCount);
        PictureFolder folder(programDir);
        for (std::int32_t model = 1; model <= ModelCount; ++model) {
            result.Files.push_back(folder.Check(model));
            if (!result.Files.back().Complaint.empty() && !result.Placeholder)
                result.Placeholder = kit.Placeholder();
        }
        result.ProgramDir = std::move(programDir);
        return result;
    }

    // Starts checking the pictures of programDir on a thread of their own,
    // so that the window's controls are made meanwhile; LoadPictures takes
    // them.
    void StartReading(std::string programDir) {
        try {
            reading_ =
                std::async(std::launch::async, &BasicPictureSet::ReadPictures, std::move(programDir), kit_);
        } catch (const std::system_error&) {
            // No thread to be had: LoadPictures reads them itself.
        }
    }

    // A file that is missing or cannot be drawn is reported and replaced by
    // the placeholder; so is the shown model's picture where the toolkit
    // cannot hold it, as that one is decoded here. Takes what StartReading
    // checked, once it is there.
    void LoadPictures(std::string_view programDir, std::int32_t shownModel,
                      const Complaint& complain) override {
        FreePictures();
        ReadResult read;
        if (reading_.valid()) read = reading_.get();
        if (read.Files.empty() || read.ProgramDir != programDir)
            read = ReadPictures(std::string(programDir), kit_);
        placeholder_ = std::move(read.Placeholder);
        slots_.resize(read.Files.size());
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            CheckedPicture& file = read.Files[i];
            Slot& slot = slots_[i];
            slot.Path = std::move(file.Path);
            slot.Size = file.Size;
            slot.State = file.Complaint.empty() ? Slot::Waiting : Slot::Placeholder;
        }
        shown_ = std::clamp(shownModel, 1, ModelCount);
        aheadAllowed_ = false;
        Slot& shown = slots_[static_cast<std::size_t>(shown_ - 1)];
        if (shown.State == Slot::Waiting) {
            shown.Held = DecodeFile(shown.Path, kit_);
            shown.State = shown.Held ? Slot::Decoded : Slot::Placeholder;
            if (!shown.Held)
                read.Files[static_cast<std::size_t>(shown_ - 1)].Complaint =
                    PictureUnreadableText(shown.Path);
        }
        if (shown.State == Slot::Placeholder && !placeholder_) placeholder_ = kit_.Placeholder();
        maxPictureWidth_ = 0;
        int maxHeight = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const PictureSize size = SizeAt(i);
            maxPictureWidth_ = std::max(maxPictureWidth_, size.Width);
            maxHeight = std::max(maxHeight, size.Height);
        }
        pictureBoxHeight_ = maxHeight + 6;
        for (const CheckedPicture& file : read.Files) {
            if (!file.Complaint.empty()) complain(PictureMessage{file.Complaint});
        }
    }

    void FreePictures() override {
        StopDecoding();
        slots_.clear();
        placeholder_.reset();
    }

    bool Loaded() const { return !slots_.empty(); }

    // The picture of model, decoded now if it is not yet; it stays valid
    // until the next call. Only on the thread that loaded the set.
    const Image& PictureOf(int model) const {
        const auto index = static_cast<std::size_t>(model - 1);
        std::unique_lock lock(mutex_);
        Slot& slot = slots_.at(index);
        shown_ = model;
        ready_.wait(lock, [&slot] { return slot.State != Slot::Decoding; });
        if (slot.State == Slot::Waiting) {
            // Taken by this thread: the decoding one passes it by.
            DecodeTaken(lock, slot);
        }
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& other = slots_[i];
            const auto away = std::abs(static_cast<std::int32_t>(i) + 1 - model);
            if (other.State == Slot::Decoded && away > KeptAround) {
                other.Held.reset();
                other.State = Slot::Waiting;
            } else if (other.State == Slot::Waiting && away == 1 &&
                       std::find(queue_.begin(), queue_.end(), static_cast<std::int32_t>(i) + 1) ==
                           queue_.end()) {
                queue_.push_back(static_cast<std::int32_t>(i) + 1);
            }
        }
        if (!queue_.empty() && aheadAllowed_) StartDecoding();
        // The first paint is the shown picture's alone: a thread decoding
        // beside it would take the processor from it on a busy machine.
        aheadAllowed_ = true;
        lock.unlock();
        wake_.notify_one();
        return slot.Held ? *slot.Held : *placeholder_;
    }

    // Once the window has painted: the pictures a key away from the one
    // shown are decoded from now on, on a thread of their own. Without this,
    // from the second picture drawn.
    void DecodeAhead() const {
        std::unique_lock lock(mutex_);
        aheadAllowed_ = true;
        if (queue_.empty()) return;
        StartDecoding();
        lock.unlock();
        wake_.notify_one();
    }

    int MaxPictureWidth() const { return maxPictureWidth_; }
    int PictureBoxHeight() const { return pictureBoxHeight_; }
    PictureBoxSize Box() const override { return {maxPictureWidth_, pictureBoxHeight_}; }
    std::optional<PictureSize> SizeOf(std::int32_t model) const override {
        if (!Loaded()) return std::nullopt;
        const std::lock_guard lock(mutex_);
        return SizeAt(static_cast<std::size_t>(model - 1));
    }

private:
    struct Slot {
        enum Status {
            Placeholder,  // nothing to be had: the placeholder stands here
            Waiting,      // checked, not decoded or no longer kept
            Decoding,     // on some thread now
            Decoded,
        };
        std::string Path;
        PictureSize Size;  // as checked
        Status State = Placeholder;
        std::optional<Image> Held;
    };

    // The file read again and decoded: what was checked at start-up may have
    // been replaced since, so it is checked again.
    static std::optional<Image> DecodeFile(const std::string& path, const Kit& kit) {
        const PictureFile file = ReadPictureFile(path);
        if (!file.Complaint.empty()) return std::nullopt;
        return kit.Decode(file);
    }

    // The slot marked as this thread's, so no other decodes it, and decoded
    // without the lock, which the other thread and the shown picture need
    // meanwhile.
    void DecodeTaken(std::unique_lock<std::mutex>& lock, Slot& slot) const {
        slot.State = Slot::Decoding;
        const std::string path = slot.Path;
        lock.unlock();
        std::optional<Image> image = DecodeFile(path, kit_);
        lock.lock();
        Keep(slot, std::move(image));
    }

    // A picture that could not be had after all, its file changed or no
    // memory left for it, is the placeholder from now on; the user was told
    // of every file before the window showed, and is not interrupted now.
    void Keep(Slot& slot, std::optional<Image> image) const {
        slot.Held = std::move(image);
        slot.State = slot.Held ? Slot::Decoded : Slot::Placeholder;
        if (!slot.Held && !placeholder_) placeholder_ = kit_.Placeholder();
        ready_.notify_all();
    }

    PictureSize SizeAt(std::size_t index) const {
        const Slot& slot = slots_.at(index);
        if (slot.State != Slot::Placeholder) return slot.Size;
        return {kit_.Width(*placeholder_), kit_.Height(*placeholder_)};
    }

    // With mutex_ held. Without a thread to be had, pictures are decoded when
    // they are shown.
    void StartDecoding() const {
        if (decoder_.joinable()) return;
        try {
            decoder_ = std::thread([this] { DecodeQueued(); });
        } catch (const std::system_error&) {
            queue_.clear();
        }
    }

    void DecodeQueued() const {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            const std::int32_t model = queue_.front();
            queue_.pop_front();
            Slot& slot = slots_[static_cast<std::size_t>(model - 1)];
            // Shown or decoded meanwhile, or no longer near the one shown.
            if (slot.State != Slot::Waiting || std::abs(model - shown_) > KeptAround) continue;
            DecodeTaken(lock, slot);
        }
    }

    void StopDecoding() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (decoder_.joinable()) decoder_.join();
        stopping_ = false;
    }

    Kit kit_;
    std::future<ReadResult> reading_;
    // What the decoding thread shares: the slots' states and images, the
    // queue, the placeholder once drawn and the model shown.
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;   // for the decoding thread
    mutable std::condition_variable ready_;  // a picture decoded
    mutable std::vector<Slot> slots_;        // position model - 1
    mutable std::deque<std::int32_t> queue_;
    mutable std::optional<Image> placeholder_;
    mutable std::int32_t shown_ = 1;
    mutable std::thread decoder_;
    mutable bool aheadAllowed_ = false;
    bool stopping_ = false;
    int maxPictureWidth_ = 0;
    int pictureBoxHeight_ = 0;
};

}  // namespace korvalen::ui
