#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen {

// The model pictures are small sprites drawn at the top-left of a window 162
// pixels wide and 311 high. A side of 512 pixels is far more than the window
// can show, and all 64 pictures at that size, held as 32-bit images, take
// 64 MiB: so a file can never make the set take more than that.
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
// whole, or run-length codes that stay within the picture and end with the
// end-of-picture code. A decoder given a file that fails here would draw
// the missing pixels from whatever memory it allocated. Files Windows draws
// as nothing are refused too: run-length pictures stored top-down, and
// colour masks that share bits.
BitmapCheck CheckBitmapFile(std::string_view bytes);

// For a readable uncompressed file with a 40-, 108- or 124-byte header: the
// bytes a DIB section is made from, the header with the colour masks and
// the colour table it declares, and no colour count that points past them.
// The colour count of a picture of more than 8 bits, a palette for display
// on old screens that no pixel refers to, is cleared; that of one of 8 bits
// or fewer is the number of entries the table holds. A version-5 header's
// colour profile fields stay as stored. Empty for any other file.
std::string DibInfoBytes(std::string_view bytes);

// A row of pixels: Length pixels from (X, Y), Y counted from the top.
struct PixelSpan {
    std::int32_t X = 0, Y = 0, Length = 0;

    bool operator==(const PixelSpan&) const = default;
};

// The pixels of a readable run-length file that no code gives (skipped by a
// move, or left at the end of a row or of the picture). A decoder leaves
// them as whatever memory it had; a Windows bitmap made from the file starts
// with every pixel at colour index 0, so they are given that. Nothing for
// any other file.
std::vector<PixelSpan> UncodedPixels(std::string_view bytes);

}  // namespace korvalen
