#pragma once

// A picture both front ends must draw as the shared decoder gives it: 16 bits
// a pixel as 5-6-5 bit fields, whose channels are neither empty nor full, so
// that a loader widening them by a shift alone draws it too dark, and with
// pixels of its bottom-left colour inside it, which are left out.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bitmap_decoder.h"
#include "tests/bitmap_builder.h"

namespace korvalen::test {

struct DecodedPicture {
    static constexpr int Width = 12, Height = 6;

    std::string Bytes() const {
        BitmapBuilder b;
        b.width = Width;
        b.height = Height;
        b.bits = 16;
        b.compression = 3;
        b.masks = true;
        b.maskValues = {0xF800, 0x07E0, 0x001F};
        b.ZeroPixels();
        for (int row = 0; row < Height; ++row) {
            for (int x = 0; x < Width; ++x) {
                // The key colour in the bottom row's first pixel and in a
                // column of the interior.
                const bool key = (row == 0 && x == 0) || x == 7;
                const std::uint32_t value = key ? 0x4208  // 8, 16, 8 of 31, 63, 31
                                                : std::uint32_t(x * 2 + 7) << 11 |
                                                      std::uint32_t(row * 9 + 5) << 5 | std::uint32_t(30 - x);
                const std::size_t at =
                    static_cast<std::size_t>(row) * b.Stride() + 2u * static_cast<std::size_t>(x);
                b.pixels[at] = static_cast<char>(value & 0xFF);
                b.pixels[at + 1] = static_cast<char>(value >> 8);
            }
        }
        return b.Bytes();
    }

    // The colour drawn at (x, y) from the top, nothing where the box shows.
    std::optional<Rgb> Drawn(int x, int y) const {
        if (!decoded) decoded = DecodeBitmap(Bytes());
        const auto at = [&](int px, int py) {
            const std::uint8_t* p = decoded->Pixels.data() +
                                    DecodedStride(Width) * static_cast<std::size_t>(py) +
                                    3u * static_cast<std::size_t>(px);
            return Rgb{p[2], p[1], p[0]};
        };
        const Rgb colour = at(x, y);
        if (colour == at(0, Height - 1)) return std::nullopt;
        return colour;
    }

private:
    mutable std::optional<DecodedBitmap> decoded;
};

}  // namespace korvalen::test
