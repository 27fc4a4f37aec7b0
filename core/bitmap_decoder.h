#pragma once

// Every pixel of a bitmap file the check finds readable, as the format
// defines it, in one form for every front end: 24 bits a pixel, blue, green
// and red, so that both systems draw the same picture from the same file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/bitmap_header.h"

namespace korvalen {

// The bytes a decoded row of width pixels takes: three a pixel, padded to
// four bytes, as rows of a 24-bit Windows bitmap are.
constexpr std::size_t DecodedStride(std::int32_t width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

// What is decided for the pixels whatever the file's layout:
// - a channel of any width is scaled to 8 bits exactly (v * 255 / max,
//   rounded), so a full 5-bit channel is 255 and 10 or 18 bits lose no
//   more than they must;
// - an alpha mask is not used: the one transparency the pictures have is
//   their bottom-left pixel's colour, and a Windows bitmap is drawn without
//   its alpha; a pixel is drawn as its colour channels say;
// - an index past the colour table is black, the colour a Windows bitmap
//   made from the file gives it;
// - a pixel that no run-length code gives has the table's first colour, as
//   a Windows bitmap made from the file starts with every index at 0.
class BitmapDecoder {
public:
    // Nothing unless CheckBitmapFile finds bytes readable. bytes must
    // outlive the decoder.
    static std::optional<BitmapDecoder> For(std::string_view bytes);

    std::int32_t Width() const { return static_cast<std::int32_t>(layout_.width); }
    std::int32_t Height() const { return static_cast<std::int32_t>(layout_.height); }

    // Writes the picture into rows of stride bytes (at least 3 * Width()),
    // the top row first, blue, green and red a pixel; the bytes past each
    // row's pixels stay as they were. rows holds at least
    // stride * (Height() - 1) + 3 * Width() bytes, or nothing is written and
    // the answer is false.
    bool DecodeInto(std::span<std::uint8_t> rows, std::size_t stride) const;

private:
    BitmapDecoder(std::string_view bytes, const bitmap::Layout& layout) : bytes_(bytes), layout_(layout) {}

    std::string_view bytes_;
    bitmap::Layout layout_;
};

// A decoded picture in memory of its own: rows of DecodedStride(Width)
// bytes, the top row first, padding zero.
struct DecodedBitmap {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Nothing unless CheckBitmapFile finds bytes readable.
std::optional<DecodedBitmap> DecodeBitmap(std::string_view bytes);

}  // namespace korvalen
