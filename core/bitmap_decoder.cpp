/*
 * Turns a bitmap that CheckBitmapFile accepts into rows of blue, green and red bytes, top row
 * first. For() runs the check, then rereads the layout and keeps only a view of the bytes, so the
 * caller's buffer must outlive the decoder. DecodeInto takes one of four paths: run-length codes
 * walked by WalkRuns over a background of palette entry 0, indexed rows of 1, 4 or 8 bits through
 * ReadPalette and IndexAt, 24-bit rows copied as stored, and 16- or 32-bit pixels split by one
 * Channel per mask. DecodeBitmap sizes a zeroed buffer and runs the decoder once.
 */
#include "core/bitmap_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/bitmap_check.h"

namespace korvalen {
namespace {

using namespace bitmap;
using Colour = std::array<std::uint8_t, 3>;  // blue, green, red

// One colour channel of a pixel of more than 8 bits, scaled to 8 bits.
class Channel {
public:
    // shift_ brings the mask's lowest set bit to bit 0 and max_ is the mask at that position, e.g.
    // 0x03E0 gives shift 5 and max 31; a zero mask gives shift 0 and max 0, so every value scales
    // to 0. max_ uses shift_, so the fields must stay declared in this order.
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {
        // Up to 16 bits a channel, every value is looked up rather than divided.
        if (max_ <= 0xFFFF) {
            // One entry per value from 0 to max_; a masked, shifted pixel can never exceed max_,
            // so operator() may index the table directly.
            table_.resize(std::size_t{max_} + 1);
            for (std::uint32_t v = 0; v <= max_; ++v) table_[v] = Scale(v);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        // Channels wider than 16 bits have no table and are scaled per pixel.
        return table_.empty() ? Scale(v) : table_[v];
    }

private:
    // Example with max 31: v = 16 gives (8160 + 31) / 62 = 132, and v = 31 gives 255.
    std::uint8_t Scale(std::uint32_t v) const {
        if (max_ == 0) return 0;
        // v * 255 / max, rounded to the nearest.
        return static_cast<std::uint8_t>((std::uint64_t{v} * 510 + max_) / (std::uint64_t{max_} * 2));
    }

    std::uint32_t mask_;
    int shift_;
    std::uint32_t max_;
    std::vector<std::uint8_t> table_;
};

// Every index a pixel of the file's bit count can hold: those past the
// table the file holds are black.
std::vector<Colour> ReadPalette(const Bytes& file, const Layout& layout) {
    // For 1 bit the vector has 2 entries, for 8 bits 256, so any index IndexAt returns is in
    // range; entries are copied in stored order, which matches Colour's blue, green, red.
    std::vector<Colour> palette(std::size_t{1} << layout.bits, Colour{0, 0, 0});
    for (std::size_t i = 0; i < layout.colours; ++i) {
        const std::size_t at = layout.tableStart + i * layout.entrySize;
        palette[i] = {file.U8(at), file.U8(at + 1), file.U8(at + 2)};
    }
    return palette;
}

void Put(std::uint8_t* out, const Colour& colour) {
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
}

// The index of pixel x of a stored row of 1, 4 or 8 bits, the first pixel
// in a byte's highest bits.
std::uint8_t IndexAt(const unsigned char* row, std::size_t x, std::uint32_t bits) {
    const std::size_t bit = x * bits;
    // Example: 4 bits and x = 3 give bit 12, byte 1 and shift 0, the low nibble; 1 bit and x = 0
    // give shift 7.
    const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
    return static_cast<std::uint8_t>(row[bit / 8] >> shift & ((1u << bits) - 1));
}

}  // namespace

std::optional<BitmapDecoder> BitmapDecoder::For(std::string_view bytes) {
    if (CheckBitmapFile(bytes) != BitmapCheck::Readable) return std::nullopt;
    const auto layout = ReadLayout(Bytes(bytes));
    if (!layout) return std::nullopt;
    return BitmapDecoder(bytes, *layout);
}

bool BitmapDecoder::DecodeInto(std::span<std::uint8_t> rows, std::size_t stride) const {
    const auto width = static_cast<std::size_t>(layout_.width);
    const auto height = static_cast<std::size_t>(layout_.height);
    // The last row needs only its pixels, not a full stride. ReadLayout refuses a height of 0, so
    // height - 1 cannot wrap.
    if (stride < width * 3 || rows.size() < stride * (height - 1) + width * 3) return false;
    const Bytes file(bytes_);
    // Rows are stored from the bottom up unless the height is negative.
    const auto outRow = [&](std::size_t stored) {
        // For a bottom-up file of height 3, stored row 0 is written to output row 2.
        return rows.data() + stride * (layout_.topDown ? stored : height - 1 - stored);
    };
    const std::uint32_t bits = layout_.bits;

    if (layout_.RunLength()) {
        const std::vector<Colour> palette = ReadPalette(file, layout_);
        // Every pixel first takes palette entry 0, because the walk can skip pixels by moves, row
        // ends or an early end, and those must not keep the buffer's old bytes.
        for (std::size_t y = 0; y < height; ++y) {
            std::uint8_t* out = rows.data() + stride * y;
            for (std::size_t x = 0; x < width; ++x) Put(out + 3 * x, palette[0]);
        }
        WalkRuns(file, layout_, [&](const Run& run) {
            std::uint8_t* out =
                outRow(static_cast<std::size_t>(run.row)) + 3 * static_cast<std::size_t>(run.x);
            const auto count = static_cast<std::size_t>(run.count);
            for (std::size_t i = 0; i < count; ++i, out += 3) {
                std::uint8_t index;
                if (bits == 8) {
                    // An encoded run's at is the code byte after the count, holding the index; a
                    // literal run has one index per byte.
                    index = file.U8(run.literal ? run.at + i : run.at);
                } else if (run.literal) {
                    // Literal 4-bit runs pack two indices a byte, the first in the high nibble.
                    index = IndexAt(file.Data() + run.at, i, 4);
                } else {  // the two indices of the byte, in turn
                    // Even pixels take the high nibble and odd ones the low, so a run of 5 from
                    // 0x12 gives 1, 2, 1, 2, 1.
                    index = IndexAt(file.Data() + run.at, i % 2, 4);
                }
                Put(out, palette[index]);
            }
        });
        return true;
    }

    const unsigned char* const data = file.Data() + layout_.dataOffset;
    const auto inStride = static_cast<std::size_t>(layout_.Stride());
    if (bits <= 8) {
        const std::vector<Colour> palette = ReadPalette(file, layout_);
        for (std::size_t stored = 0; stored < height; ++stored) {
            const unsigned char* in = data + inStride * stored;
            std::uint8_t* out = outRow(stored);
            for (std::size_t x = 0; x < width; ++x) Put(out + 3 * x, palette[IndexAt(in, x, bits)]);
        }
        return true;
    }
    if (bits == 24) {
        for (std::size_t stored = 0; stored < height; ++stored) {
            // Stored 24-bit pixels are already blue, green, red, so each row is copied without its
            // padding.
            std::memcpy(outRow(stored), data + inStride * stored, width * 3);
        }
        return true;
    }
    const Channel red(layout_.masks[0]), green(layout_.masks[1]), blue(layout_.masks[2]);
    const std::size_t bytesPerPixel = bits / 8;
    for (std::size_t stored = 0; stored < height; ++stored) {
        const unsigned char* in = data + inStride * stored;
        std::uint8_t* out = outRow(stored);
        for (std::size_t x = 0; x < width; ++x, in += bytesPerPixel, out += 3) {
            // Pixels are little-endian; 16-bit ones use only their two bytes.
            std::uint32_t pixel = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8;
            if (bytesPerPixel == 4) pixel |= std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
    return true;
}

std::optional<DecodedBitmap> DecodeBitmap(std::string_view bytes) {
    const std::optional<BitmapDecoder> decoder = BitmapDecoder::For(bytes);
    if (!decoder) return std::nullopt;
    DecodedBitmap decoded{decoder->Width(), decoder->Height(), {}};
    const std::size_t stride = DecodedStride(decoded.Width);
    decoded.Pixels.assign(stride * static_cast<std::size_t>(decoded.Height), 0);
    // The buffer holds stride * Height bytes, at least what DecodeInto demands, so it answers true
    // here; the zero fill leaves the row padding zero.
    decoder->DecodeInto(decoded.Pixels, stride);
    return decoded;
}

}  // namespace korvalen
