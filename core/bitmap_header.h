#pragma once

// What a Windows bitmap file's headers say, read once for the check and the
// decoder, so that both take every field the same way.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvalen::bitmap {

inline constexpr std::size_t FileHeaderSize = 14;
inline constexpr std::uint32_t CoreHeaderSize = 12;  // the oldest header, with 16-bit sizes
inline constexpr std::uint32_t Os2HeaderSize = 64;   // compression codes 3 and 4 mean other things there

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    // The start of a file of size bytes: Has answers for the whole file, so
    // only what lies within the start may be read (the headers and colour
    // table, when the start is the whole file or BitmapStartBytes long).
    Bytes(std::string_view start, std::uint64_t size) : bytes_(start), size_(size) {}
    std::uint64_t Size() const { return size_; }
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint8_t U8(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }

private:
    std::string_view bytes_;
    std::uint64_t size_;
};

// What the header says, once it has been found sound and the colour masks
// and table lie in the file before the pixels.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    std::uint32_t headerSize = 0, bits = 0, compression = Rgb;
    std::size_t tableStart = 0;  // the first colour entry
    std::size_t entrySize = 4;   // the oldest header's entries have no fourth byte
    std::size_t tableEnd = 0;    // where the masks and the colour table end
    std::uint32_t colours = 0;   // entries in the colour table that are used
    std::size_t dataOffset = 0;
    // Red, green and blue of a pixel of more than 8 bits: the stored masks,
    // or those the bit count implies.
    std::array<std::uint32_t, 3> masks{};

    bool RunLength() const { return compression == Rle8 || compression == Rle4; }
    // The bytes one stored row takes, padded to four bytes.
    std::uint64_t Stride() const { return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4; }
};

std::optional<Layout> ReadLayout(const Bytes& file);

// One run of pixels in a run-length file: count pixels from (x, row), rows
// counted as stored, from the bottom. literal: the pixels are given one by
// one from the byte at `at`; otherwise all of them come from the byte at `at`
// (one index, or for 4 bits two that alternate).
struct Run {
    std::int64_t x = 0, row = 0, count = 0;
    std::size_t at = 0;
    bool literal = false;
};

// Walks the run-length codes as Windows draws them: a run or a move past a
// row's right edge stops at the edge (the pixels past it are dropped, as
// ImageMagick's rows padded to an even count need), and the picture ends at
// the end-of-picture code, at a row or a move past its top, or where the
// codes run out, whole or in the middle of one (so a file without the end
// code is drawn as far as it goes). coded(run) hears of every run, each
// within the picture's rows and columns.
template <typename Coded>
void WalkRuns(const Bytes& file, const Layout& layout, Coded coded) {
    const std::int64_t width = layout.width, height = layout.height;
    std::size_t at = layout.dataOffset;
    std::int64_t x = 0, y = 0;
    while (file.Has(at, 2)) {
        const std::uint8_t count = file.U8(at), code = file.U8(at + 1);
        at += 2;
        if (count > 0) {  // count pixels of one index (or two alternating, for 4 bits)
            const std::int64_t shown = std::min<std::int64_t>(count, width - x);
            if (shown > 0) coded(Run{x, y, shown, at - 1, false});
            x += shown;
            continue;
        }
        switch (code) {
            case 0:  // end of row
                x = 0;
                if (++y >= height) return;
                break;
            case 1:  // end of picture
                return;
            case 2:  // move right and on by rows
                if (!file.Has(at, 2)) return;
                x = std::min<std::int64_t>(x + file.U8(at), width);
                y += file.U8(at + 1);
                at += 2;
                if (y >= height) return;
                break;
            default: {  // code pixels given one by one, padded to a 16-bit boundary
                const std::size_t length = layout.bits == 8 ? code : (code + 1u) / 2u;
                // The padding byte of the codes' last run may be missing.
                if (!file.Has(at, length)) return;
                const std::int64_t shown = std::min<std::int64_t>(code, width - x);
                if (shown > 0) coded(Run{x, y, shown, at, true});
                at += length + (length & 1u);
                x += shown;
            }
        }
    }
}

}  // namespace korvalen::bitmap
