/*
 * Parses a Windows bitmap's file header and info header into a Layout, refusing any combination
 * the check and decoder do not handle. ReadLayout reads the fixed fields, validates size, planes,
 * bit count and compression, then locates the colour masks and table and requires them to end
 * before the pixel data, which must start within the file.
 */
#include "core/bitmap_header.h"

#include <cstdlib>
#include <initializer_list>

namespace korvalen::bitmap {
namespace {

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

}  // namespace

std::optional<Layout> ReadLayout(const Bytes& file) {
    // The 14-byte file header and the 4-byte header size must exist before anything else is read.
    if (!file.Has(0, FileHeaderSize + 4) || file.U8(0) != 'B' || file.U8(1) != 'M') return std::nullopt;
    const std::uint32_t dataOffset = file.U32(10);
    const std::uint32_t headerSize = file.U32(FileHeaderSize);
    // The whole info header must lie in the file before its fields are read.
    if (!KnownHeaderSize(headerSize) || !file.Has(FileHeaderSize, headerSize)) return std::nullopt;

    const std::size_t h = FileHeaderSize;
    Layout layout;
    std::uint32_t planes, coloursUsed = 0;
    // The 12-byte header holds 16-bit unsigned sizes, so its height is never negative, and its
    // table entries are 3 bytes.
    if (headerSize == CoreHeaderSize) {
        layout.width = file.U16(h + 4);
        layout.height = file.U16(h + 6);
        planes = file.U16(h + 8);
        layout.bits = file.U16(h + 10);
        layout.entrySize = 3;
    } else {
        layout.width = file.I32(h + 4);
        layout.height = file.I32(h + 8);
        planes = file.U16(h + 12);
        layout.bits = file.U16(h + 14);
        layout.compression = file.U32(h + 16);
        coloursUsed = file.U32(h + 32);
    }
    // A negative height marks rows stored top-down and only its magnitude is kept; height is
    // 64-bit, so even the lowest 32-bit value negates without overflow.
    layout.topDown = layout.height < 0;
    layout.height = std::abs(layout.height);
    const std::uint32_t bits = layout.bits, compression = layout.compression;
    if (layout.width <= 0 || layout.height == 0 || planes != 1 || !KnownBitCount(bits)) return std::nullopt;
    // Run-length codes fit only their own bit count, and bit fields only 16 or 32 bits outside the
    // 64-byte header.
    const bool compressionFits =
        compression == Rgb || (compression == Rle8 && bits == 8) || (compression == Rle4 && bits == 4) ||
        (compression == BitFields && (bits == 16 || bits == 32) && headerSize != Os2HeaderSize);
    if (!compressionFits) return std::nullopt;
    if (layout.topDown && layout.RunLength()) return std::nullopt;

    // Headers of 40 bytes keep the three colour masks after them; the later
    // ones hold them inside.
    std::uint64_t tableEnd = FileHeaderSize + headerSize;
    if (compression == BitFields && headerSize == 40) tableEnd += 12;
    layout.tableStart = static_cast<std::size_t>(tableEnd);
    if (bits <= 8) {
        // A table declared longer than the bit count can index gives just
        // as many entries as it can, the first ones the file holds.
        const std::uint32_t full = std::uint32_t{1} << bits;
        // Example: 4 bits with a declared count of 20 or of 0 both give 16 entries; a count of 5
        // gives 5.
        layout.colours = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
        tableEnd += std::uint64_t{layout.colours} * layout.entrySize;
    }
    // The pixels may not start inside the masks or table, nor past the end of the file.
    if (!file.Has(0, tableEnd) || dataOffset < tableEnd || dataOffset > file.Size()) return std::nullopt;
    if (compression == BitFields) {
        // Red, green and blue, in this place after every header that has them.
        const std::size_t masks = FileHeaderSize + 40;
        layout.masks = {file.U32(masks), file.U32(masks + 4), file.U32(masks + 8)};
        const auto [red, green, blue] = layout.masks;
        // Overlapping masks would give one bit to two channels; such files are refused.
        if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) return std::nullopt;
    } else if (bits == 16) {
        // Without bit fields, 16-bit pixels are 5 bits a channel and 24- or 32-bit pixels 8 bits a
        // channel, the top byte of 32 unused.
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bits > 16) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    layout.headerSize = headerSize;
    layout.tableEnd = static_cast<std::size_t>(tableEnd);
    layout.dataOffset = dataOffset;
    return layout;
}

}  // namespace korvalen::bitmap
