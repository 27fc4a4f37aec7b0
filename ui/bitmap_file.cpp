/*
 * Checks, without decoding pixels, whether a Windows bitmap file's bytes can be read. It looks at
 * the file and info headers and the colour table, and checks that the pixel data, raw or
 * run-length coded, lies wholly inside the file. Bytes wraps the view with little-endian reads and
 * a bounds test. CheckBitmapFile reads the header fields in their two layouts, tests them against
 * known sizes, bit counts and compressions, then measures the data. TooLarge is given only to a
 * picture that passes every other test.
 */
#include "ui/bitmap_file.h"

#include <cstdlib>

namespace korvalen::ui {
namespace {

// The file header; the offset of the pixel data is its field at byte 10.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;  // the oldest header, with 16-bit sizes
constexpr std::uint32_t Os2HeaderSize = 64;   // compression codes 3 and 4 mean other things there

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// The readers do no bounds checks of their own, so every caller tests Has first.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const { return bytes_.size(); }
    // Written so nothing can overflow: the offset is tested before the subtraction. With size 10,
    // offset 8 and count 3 it fails, since 3 > 2.
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint8_t U8(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    // The same bits read as signed, so a value with its top bit set comes out negative.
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

// Walks the run-length codes from offset: every run within the picture's
// rows and columns, the codes ending with the end-of-picture code before the
// file does.
bool RunsStayInside(const Bytes& file, std::size_t offset, std::uint32_t bits, std::int64_t width,
                    std::int64_t height) {
    std::size_t at = offset;
    std::int64_t x = 0, y = 0;
    for (;;) {
        if (!file.Has(at, 2)) return false;
        const std::uint8_t count = file.U8(at), code = file.U8(at + 1);
        at += 2;
        // A run must fit the current row. With width 10 and x at 8, a count of 3 fails.
        if (count > 0) {  // count pixels of one index (or two alternating, for 4 bits)
            if (y >= height || x + count > width) return false;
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
        // The moved position may land exactly on the width or height; any later run or literal
        // code there fails its own test.
        case 2:  // move right and up
            if (!file.Has(at, 2)) return false;
            x += file.U8(at);
            y += file.U8(at + 1);
            at += 2;
            if (x > width || y > height) return false;
            break;
        default: {  // code pixels given one by one, padded to a 16-bit boundary
            if (y >= height || x + code > width) return false;
            // At 8 bits each index is one byte; at 4 bits two share a byte, rounded up. Then the
            // length is padded to even. For example, code 5 at 4 bits takes 3 bytes, padded to 4.
            std::size_t length = bits == 8 ? code : (code + 1u) / 2u;
            length += length & 1u;
            if (!file.Has(at, length)) return false;
            at += length;
            x += code;
        }
        }
    }
}

}  // namespace

BitmapCheck CheckBitmapFile(std::string_view bytes) {
    const Bytes file(bytes);
    // Needs the 14-byte file header plus the 4-byte header-size field after it.
    if (!file.Has(0, FileHeaderSize + 4) || bytes[0] != 'B' || bytes[1] != 'M') return BitmapCheck::Unreadable;
    const std::uint32_t dataOffset = file.U32(10);
    const std::uint32_t headerSize = file.U32(FileHeaderSize);
    // Having the whole header in the file covers every field read below, since the widest read, at
    // h + 32, lies within a 40-byte header.
    if (!KnownHeaderSize(headerSize) || !file.Has(FileHeaderSize, headerSize)) return BitmapCheck::Unreadable;

    const std::size_t h = FileHeaderSize;
    std::int64_t width, height;
    std::uint32_t planes, bits, compression = Rgb, coloursUsed = 0, entrySize = 4;
    // The core header has unsigned 16-bit sizes and 3-byte table entries. The others have signed
    // 32-bit sizes and 4-byte entries.
    if (headerSize == CoreHeaderSize) {
        width = file.U16(h + 4);
        height = file.U16(h + 6);
        planes = file.U16(h + 8);
        bits = file.U16(h + 10);
        entrySize = 3;
    } else {
        width = file.I32(h + 4);
        height = file.I32(h + 8);
        planes = file.U16(h + 12);
        bits = file.U16(h + 14);
        compression = file.U32(h + 16);
        coloursUsed = file.U32(h + 32);
    }
    // Done in 64 bits, so even the most negative 32-bit height turns positive.
    height = std::abs(height);  // negative: rows stored top-down
    if (width <= 0 || height == 0 || planes != 1 || !KnownBitCount(bits)) return BitmapCheck::Unreadable;
    // Raw data fits any bit count; RLE8 needs 8 bits and RLE4 needs 4. Bit fields need 16 or 32
    // bits and are refused with the 64-byte header.
    const bool compressionFits = compression == Rgb || (compression == Rle8 && bits == 8) ||
                                 (compression == Rle4 && bits == 4) ||
                                 (compression == BitFields && (bits == 16 || bits == 32) &&
                                  headerSize != Os2HeaderSize);
    if (!compressionFits) return BitmapCheck::Unreadable;

    // Headers of 40 bytes keep the three colour masks after them; the later
    // ones hold them inside.
    std::uint64_t tableEnd = FileHeaderSize + headerSize;
    if (compression == BitFields && headerSize == 40) tableEnd += 12;
    if (bits <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bits;
        // A count of 0, or one above 2 to the bits, means the full table. For example, 8 bits with
        // 16 colours used gives 64 bytes of table.
        const std::uint64_t colours = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
        tableEnd += colours * entrySize;
    }
    // The pixel data must start after the table and no later than the file's end.
    if (!file.Has(0, tableEnd) || dataOffset < tableEnd || dataOffset > file.Size()) {
        return BitmapCheck::Unreadable;
    }

    if (compression == Rle8 || compression == Rle4) {
        if (!RunsStayInside(file, dataOffset, bits, width, height)) return BitmapCheck::Unreadable;
    } else {
        // Every row whole, the last one without its padding to 32 bits.
        const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bits;
        const std::uint64_t stride = (rowBits + 31) / 32 * 4;
        // Width 3 at 24 bits gives 72 row bits and a stride of 12; the last row needs 9 bytes, so
        // a height of 2 needs 21.
        const std::uint64_t pixels = stride * static_cast<std::uint64_t>(height - 1) + (rowBits + 7) / 8;
        if (!file.Has(dataOffset, pixels)) return BitmapCheck::Unreadable;
    }
    // Checked last, so a malformed file reports Unreadable, not TooLarge.
    if (width > MaxPictureSide || height > MaxPictureSide) return BitmapCheck::TooLarge;
    return BitmapCheck::Readable;
}

}  // namespace korvalen::ui
