#pragma once

#include <windows.h>

#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "ui/bitmap_file.h"
#include "ui/win32/gdi.h"

namespace korvalen::ui::win32 {

// One model picture in memory, with the colour that is left out when drawing.
struct Picture {
    Bitmap Image;
    int Width = 0;
    int Height = 0;
    COLORREF Key = 0;  // the bottom-left pixel's colour
};

// The 64 model pictures, read once at start-up and kept for the whole run,
// so changing the model only draws from memory.
class PictureSet {
public:
    static constexpr int PlaceholderSize = 60;

    using Complaint = std::function<void(const std::string& message)>;

    // The pictures of one folder as read, each with what was wrong with it.
    struct ReadResult {
        std::string ProgramDir;
        std::vector<Picture> Pictures;        // position model - 1
        std::vector<std::string> Complaints;  // in model order
    };

    // Starts reading the pictures of programDir on a thread of their own, so
    // that the window's controls are made meanwhile; LoadPictures takes them.
    void StartReading(std::string programDir);
    // Loads Data\<identifier>.bmp for every model from programDir (UTF-8,
    // ending in a separator). A file that is missing or does not decode is
    // reported and replaced by the drawn placeholder.
    void LoadPictures(std::string_view programDir, const Complaint& complain);
    void FreePictures();

    bool Loaded() const { return !pictures_.empty(); }
    const Picture& PictureOf(int model) const { return pictures_.at(static_cast<std::size_t>(model - 1)); }
    int MaxPictureWidth() const { return maxPictureWidth_; }
    int PictureBoxHeight() const { return pictureBoxHeight_; }

    // Draws the picture of model with its key colour left out.
    void Draw(HDC target, int model, int x, int y) const;

    static Picture Placeholder();
    // Nothing (a null image) when the file does not hold the pixels its
    // header declares, is larger than the set takes, or does not decode;
    // check, where given, then tells which.
    static Picture LoadBitmapFile(const std::wstring& path, BitmapCheck* check = nullptr);

    // Reads and decodes all the pictures of programDir; touches no window,
    // so it runs on any thread.
    static ReadResult ReadPictures(std::string programDir);

private:
    std::future<ReadResult> reading_;
    std::vector<Picture> pictures_;  // position model - 1
    int maxPictureWidth_ = 0;
    int pictureBoxHeight_ = 0;
};

}  // namespace korvalen::ui::win32
