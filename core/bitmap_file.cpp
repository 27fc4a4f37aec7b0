#include "core/bitmap_file.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

namespace korvalen {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;  // the oldest header, with 16-bit sizes
constexpr std::uint32_t Os2HeaderSize = 64;   // compression codes 3 and 4 mean other things there

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const { return bytes_.size(); }
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint8_t U8(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

private:
    std::string_view bytes_;
};

bool KnownHeaderSize(std::uint32_t size) {
    for (const std::uint32_t known : {CoreHeaderSize, 40u, 52u, 56u, Os2HeaderSize, 108u, 124u}) {
        if (size == known) return true;
    }
    return false;
}

bool KnownBitCount(std::uint32_t bits) {
    for (const std::uint32_t known : {1u, 4u, 8u, 16u, 24u, 32u}) {
        if (bits == known) return true;
    }
    return false;
}

// What the header says, once it has been found sound and the colour masks
// and table lie in the file before the pixels.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    std::uint32_t headerSize = 0, bits = 0, compression = Rgb;
    std::size_t tableEnd = 0;   // where the masks and the colour table end
    std::uint32_t colours = 0;  // entries in the colour table
    std::size_t dataOffset = 0;

    bool RunLength() const { return compression == Rle8 || compression == Rle4; }
};

std::optional<Layout> ReadLayout(const Bytes& file, std::string_view bytes) {
    if (!file.Has(0, FileHeaderSize + 4) || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = file.U32(10);
    const std::uint32_t headerSize = file.U32(FileHeaderSize);
    if (!KnownHeaderSize(headerSize) || !file.Has(FileHeaderSize, headerSize)) return std::nullopt;

    const std::size_t h = FileHeaderSize;
    Layout layout;
    std::uint32_t planes, coloursUsed = 0, entrySize = 4;
    if (headerSize == CoreHeaderSize) {
        layout.width = file.U16(h + 4);
        layout.height = file.U16(h + 6);
        planes = file.U16(h + 8);
        layout.bits = file.U16(h + 10);
        entrySize = 3;
    } else {
        layout.width = file.I32(h + 4);
        layout.height = file.I32(h + 8);
        planes = file.U16(h + 12);
        layout.bits = file.U16(h + 14);
        layout.compression = file.U32(h + 16);
        coloursUsed = file.U32(h + 32);
    }
    layout.topDown = layout.height < 0;
    layout.height = std::abs(layout.height);
    const std::uint32_t bits = layout.bits, compression = layout.compression;
    if (layout.width <= 0 || layout.height == 0 || planes != 1 || !KnownBitCount(bits)) return std::nullopt;
    const bool compressionFits =
        compression == Rgb || (compression == Rle8 && bits == 8) || (compression == Rle4 && bits == 4) ||
        (compression == BitFields && (bits == 16 || bits == 32) && headerSize != Os2HeaderSize);
    if (!compressionFits) return std::nullopt;
    if (layout.topDown && layout.RunLength()) return std::nullopt;

    // Headers of 40 bytes keep the three colour masks after them; the later
    // ones hold them inside.
    std::uint64_t tableEnd = FileHeaderSize + headerSize;
    if (compression == BitFields && headerSize == 40) tableEnd += 12;
    if (bits <= 8) {
        const std::uint32_t full = std::uint32_t{1} << bits;
        layout.colours = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
        tableEnd += std::uint64_t{layout.colours} * entrySize;
    }
    if (!file.Has(0, tableEnd) || dataOffset < tableEnd || dataOffset > file.Size()) return std::nullopt;
    if (compression == BitFields) {
        // Red, green and blue, in this place after every header that has them.
        const std::size_t masks = FileHeaderSize + 40;
        const std::uint32_t red = file.U32(masks), green = file.U32(masks + 4), blue = file.U32(masks + 8);
        if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) return std::nullopt;
    }
    layout.headerSize = headerSize;
    layout.tableEnd = static_cast<std::size_t>(tableEnd);
    layout.dataOffset = dataOffset;
    return layout;
}

// Walks the run-length codes: every run within the picture's rows and
// columns, the codes ending with the end-of-picture code before the file
// does. coded(x, row, count) hears of every run, rows counted as stored.
template <typename Coded>
bool WalkRuns(const Bytes& file, const Layout& layout, Coded coded) {
    const std::int64_t width = layout.width, height = layout.height;
    std::size_t at = layout.dataOffset;
    std::int64_t x = 0, y = 0;
    for (;;) {
        if (!file.Has(at, 2)) return false;
        const std::uint8_t count = file.U8(at), code = file.U8(at + 1);
        at += 2;
        if (count > 0) {  // count pixels of one index (or two alternating, for 4 bits)
            if (y >= height || x + count > width) return false;
            coded(x, y, count);
            x += count;
            continue;
        }
        switch (code) {
            case 0:  // end of row
                x = 0;
                ++y;
                break;
            case 1:  // end of picture
                return true;
            case 2:  // move right and on by rows
                if (!file.Has(at, 2)) return false;
                x += file.U8(at);
                y += file.U8(at + 1);
                at += 2;
                if (x > width || y > height) return false;
                break;
            default: {  // code pixels given one by one, padded to a 16-bit boundary
                if (y >= height || x + code > width) return false;
                std::size_t length = layout.bits == 8 ? code : (code + 1u) / 2u;
                length += length & 1u;
                if (!file.Has(at, length)) return false;
                coded(x, y, code);
                at += length;
                x += code;
            }
        }
    }
}

}  // namespace

BitmapCheck CheckBitmapFile(std::string_view bytes) {
    if (bytes.size() > MaxPictureFileBytes) return BitmapCheck::FileTooLarge;
    const Bytes file(bytes);
    const auto layout = ReadLayout(file, bytes);
    if (!layout) return BitmapCheck::Unreadable;
    if (layout->RunLength()) {
        if (!WalkRuns(file, *layout, [](std::int64_t, std::int64_t, std::int64_t) {})) {
            return BitmapCheck::Unreadable;
        }
    } else {
        // Every row whole, padding included: a decoder reads rows whole and
        // keeps nothing of one it cannot read to its end.
        const std::uint64_t stride = (static_cast<std::uint64_t>(layout->width) * layout->bits + 31) / 32 * 4;
        if (!file.Has(layout->dataOffset, stride * static_cast<std::uint64_t>(layout->height))) {
            return BitmapCheck::Unreadable;
        }
    }
    if (layout->width > MaxPictureSide || layout->height > MaxPictureSide) return BitmapCheck::TooLarge;
    return BitmapCheck::Readable;
}

std::string DibInfoBytes(std::string_view bytes) {
    const Bytes file(bytes);
    const auto layout = ReadLayout(file, bytes);
    if (!layout || CheckBitmapFile(bytes) != BitmapCheck::Readable) return {};
    const std::uint32_t headerSize = layout->headerSize;
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) return {};
    if (layout->compression != Rgb && layout->compression != BitFields) return {};
    std::string info(bytes.substr(FileHeaderSize, layout->tableEnd - FileHeaderSize));
    // The colour count, in the header's little-endian order.
    for (std::size_t i = 0; i < 4; ++i) info[32 + i] = static_cast<char>((layout->colours >> (8 * i)) & 0xFF);
    return info;
}

std::vector<PixelSpan> UncodedPixels(std::string_view bytes) {
    const Bytes file(bytes);
    const auto layout = ReadLayout(file, bytes);
    if (!layout || !layout->RunLength() || CheckBitmapFile(bytes) != BitmapCheck::Readable) return {};
    const auto width = static_cast<std::size_t>(layout->width);
    const auto height = static_cast<std::size_t>(layout->height);
    std::vector<bool> coded(width * height);
    WalkRuns(file, *layout, [&](std::int64_t x, std::int64_t row, std::int64_t count) {
        const auto first = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(x);
        std::fill_n(coded.begin() + static_cast<std::ptrdiff_t>(first), count, true);
    });
    std::vector<PixelSpan> spans;
    for (std::size_t row = 0; row < height; ++row) {
        // Run-length rows are stored bottom-up.
        const auto y = static_cast<std::int32_t>(height - 1 - row);
        std::size_t x = 0;
        while (x < width) {
            if (coded[row * width + x]) {
                ++x;
                continue;
            }
            const std::size_t start = x;
            while (x < width && !coded[row * width + x]) ++x;
            spans.push_back({static_cast<std::int32_t>(start), y, static_cast<std::int32_t>(x - start)});
        }
    }
    return spans;
}

}  // namespace korvalen
