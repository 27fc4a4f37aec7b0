#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvalen {

// The model pictures are small sprites drawn at the top-left of a window 162
// pixels wide and 311 high. A side of 512 pixels is far more than the window
// can show, and all 64 pictures at that size, held as 24-bit images, take
// 48 MiB: so a file can never make the set take more than that.
inline constexpr std::int32_t MaxPictureSide = 512;

// The largest file such a picture can come in, with room for a full header,
// colour masks and table (a 512 x 512 picture of 32 bits is 1 MiB of pixels).
// A larger file is not read into memory at all.
inline constexpr std::size_t MaxPictureFileBytes = 2 * 1024 * 1024;

enum class BitmapCheck {
    Readable,
    Unreadable,    // not a Windows bitmap, or the file lacks pixels its header declares
    TooLarge,      // a sound bitmap beyond MaxPictureSide
    FileTooLarge,  // more than MaxPictureFileBytes, which no picture of the allowed size needs
};

// Whether a Windows bitmap file holds everything its header declares: a
// header of a known size with one plane and a known bit count and
// compression, the colour masks and table before the pixels, the pixel rows
// whole (run-length codes are drawn as far as they go, as Windows draws
// them: bitmap::WalkRuns). A decoder given a file that fails here would draw
// the missing pixels from whatever memory it allocated. Files Windows draws
// as nothing are refused too: run-length pictures stored top-down, and
// colour masks that share bits.
BitmapCheck CheckBitmapFile(std::string_view bytes);

// The first bytes of a file that hold every header, colour mask and colour
// table a bitmap can have, so that its check needs no more of it.
inline constexpr std::size_t BitmapStartBytes = 2048;

struct BitmapStart {
    BitmapCheck Check;                   // what CheckBitmapFile would say of the whole file
    std::int32_t Width = 0, Height = 0;  // of a readable picture
};

// The check from the file's start (the whole file, or at least its first
// BitmapStartBytes) and its size alone, so that a start-up checks every
// picture without reading their pixels.
BitmapStart CheckBitmapStart(std::string_view start, std::uint64_t fileSize);

}  // namespace korvalen
