/*
 * Checks how CheckBitmapFile sorts a bitmap file's bytes into Readable, Unreadable, TooLarge or
 * FileTooLarge, and that CheckBitmapStart, given only the first BitmapStartBytes bytes and the
 * whole size, agrees. Most cases are rows that edit a default BitmapBuilder (a 3 by 2, 24-bit
 * picture with a 40-byte header and no pixels) and build its bytes, and each row is checked both
 * ways. Further tests cover files whose pixels lie beyond the start, the limit on a whole file's
 * size, and bytes that are no bitmap at all.
 */
#include "core/bitmap_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/bitmap_builder.h"

namespace korvalen::test {
namespace {

using Edit = std::function<void(BitmapBuilder&)>;

// The builder starts with no pixel bytes, so an edit that never calls ZeroPixels or PixelRows and
// never sets pixels yields a file of headers only.
BitmapBuilder Sound(const Edit& edit) {
    BitmapBuilder bitmap;
    edit(bitmap);
    return bitmap;
}

// Run-length codes for 8 bits: rows of the given width, each one run.
std::string Rows(int width, int rows) {
    // Each row is runs of index 1 at most 255 long, then the end-of-line code 0,0; a width of 600
    // gives runs of 255, 255 and 90.
    std::string codes;
    for (int y = 0; y < rows; ++y) {
        for (int left = width; left > 0; left -= 255) codes += {char(std::min(left, 255)), '\1'};
        // The length is given because a literal holding zero bytes would otherwise stop at its
        // first zero.
        codes += std::string("\0\0", 2);
    }
    return codes;
}
// The end-of-picture code 0,1, built with its length for the same reason.
const std::string EndOfPicture("\0\1", 2);

struct Row {
    std::string_view name;
    Edit edit;
    BitmapCheck expected;
};

// An 8-bit run-length picture (compression 1) over a two-entry table, whose pixel bytes are the
// given codes unchanged.
const Row Rows8(int w, int h, std::string codes, BitmapCheck expected, std::string_view name) {
    return {name,
            [=](BitmapBuilder& b) {
                b.width = w;
                b.height = h;
                b.bits = 8;
                b.compression = 1;
                b.coloursUsed = b.tableColours = 2;
                b.pixels = codes;
            },
            expected};
}

TEST(CheckBitmapFile, Table) {
    using enum BitmapCheck;
    // A plain picture of the given size: for 8 bits or fewer a full table of 2^bits entries (256
    // for 8 bits, 2 for 1 bit), and zero pixels filling every padded row.
    const auto rgb = [](int w, int h, int bits) {
        return [=](BitmapBuilder& b) {
            b.width = w;
            b.height = h;
            b.bits = static_cast<std::uint16_t>(bits);
            if (bits <= 8) b.tableColours = 1u << bits;
            b.ZeroPixels();
        };
    };
    // The rows come in groups: accepted files, refused ones, mask cases, tables declared longer
    // than 256 entries, OS/2 2 headers, sides over the limit (512 is accepted, 513 is TooLarge),
    // and run-length codes.
    const Row rows[] = {
        {"24 bits", rgb(3, 2, 24), Readable},
        {"32 bits", rgb(5, 4, 32), Readable},
        {"16 bits", rgb(5, 4, 16), Readable},
        {"8 bits full table", rgb(7, 3, 8), Readable},
        {"4 bits", rgb(7, 3, 4), Readable},
        {"1 bit", rgb(9, 3, 1), Readable},
        {"8 bits, 2 colours used",
         [&](BitmapBuilder& b) {
             // Every pixel is index 0, so a table cut to two entries still covers them.
             rgb(4, 4, 8)(b);
             b.coloursUsed = b.tableColours = 2;
         },
         Readable},
        {"top-down", [&](BitmapBuilder& b) { rgb(3, -2, 24)(b); }, Readable},
        {"oldest header",
         [&](BitmapBuilder& b) {
             // A 12-byte header holds width and height as 16 bits, and Bytes writes its table
             // entries as three bytes, without the fourth.
             b.headerSize = 12;
             rgb(9, 3, 1)(b);
         },
         Readable},
        {"bit fields after the header",
         [&](BitmapBuilder& b) {
             // Sixteen bits with the default 5-6-5 masks written right after the 40-byte header.
             rgb(3, 2, 16)(b);
             b.compression = 3;
             b.masks = true;
         },
         Readable},
        {"bit fields in a v5 header",
         [&](BitmapBuilder& b) {
             // With a 124-byte header and compression 3, Bytes writes the masks inside the header
             // at offset 40, so no separate masks follow.
             rgb(3, 2, 32)(b);
             b.headerSize = 124;
             b.compression = 3;
         },
         Readable},
        {"v4 header",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.headerSize = 108;
         },
         Readable},
        {"gap before the pixels",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             // The headers take 14 + 40 = 54 bytes, so an offset of 64 leaves a 10-byte gap, which
             // the inserted bytes fill so that the pixels still start at 64.
             b.dataOffset = 64;
             b.pixels.insert(0, 10, 'x');
         },
         Readable},
        {"largest allowed", rgb(512, 512, 8), Readable},

        {"empty file", [](BitmapBuilder& b) { b.headerSize = 0; }, Unreadable},
        {"unknown header size",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.headerSize = 20;
         },
         Unreadable},
        {"width 0", rgb(0, 2, 24), Unreadable},
        {"height 0", rgb(3, 0, 24), Unreadable},
        {"negative width",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.width = -3;
         },
         Unreadable},
        {"two planes",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.planes = 2;
         },
         Unreadable},
        {"bit count 2",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.bits = 2;
         },
         Unreadable},
        {"bit count 0",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.bits = 0;
         },
         Unreadable},
        {"run-length 8 on 4 bits",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 4)(b);
             b.compression = 1;
         },
         Unreadable},
        {"bit fields on 24 bits",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.compression = 3;
             b.masks = true;
         },
         Unreadable},
        {"bit fields without masks",
         [&](BitmapBuilder& b) {
             // Nothing follows the 54 bytes of headers: neither the three masks nor any pixels.
             b.compression = 3;
             b.bits = 16;
             b.dataOffset = 54;
         },
         Unreadable},
        {"embedded JPEG",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.compression = 4;
         },
         Unreadable},
        {"last row without its padding",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             // A 3-pixel, 24-bit row is 9 bytes padded to a stride of 12, so two rows take 24
             // bytes; dropping 3 removes only the last row's padding, yet the file is refused.
             b.pixels.resize(b.pixels.size() - 3);
         },
         Unreadable},
        {"pixels cut short",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             // Dropping 4 of the 24 bytes cuts into the last row's pixels.
             b.pixels.resize(b.pixels.size() - 4);
         },
         Unreadable},
        {"no pixels at all",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.pixels.clear();
         },
         Unreadable},
        {"colour table cut short",
         [&](BitmapBuilder& b) {
             // 256 colours are declared but only 10 four-byte entries are written, and the offset
             // points just after those 40 bytes, inside where the full table would lie.
             b.bits = 8;
             b.tableColours = 10;
             b.coloursUsed = 256;
             b.dataOffset = 54 + 40;
         },
         Unreadable},
        {"data offset past the end",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.dataOffset = 1000;
         },
         Unreadable},
        {"data offset in the header",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.dataOffset = 20;
         },
         Unreadable},
        {"data offset in the colour table",
         [&](BitmapBuilder& b) {
             rgb(4, 4, 8)(b);
             // The full 256-entry table takes 1024 bytes after the first 54, so an offset of 54 +
             // 16 lands on its fifth entry.
             b.dataOffset = 54 + 16;
         },
         Unreadable},
        {"data offset one byte late",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.pixels.resize(b.pixels.size() - 3);
             // With 21 pixel bytes in a 75-byte file, an offset of 55 leaves 20 bytes behind it,
             // short of the 24 that two padded rows need.
             b.dataOffset = 55;
         },
         Unreadable},
        // 5792 x 5792 declared in 118 bytes: the file that took gigabytes.
        {"huge with nothing behind it",
         [](BitmapBuilder& b) {
             // Though each side is over the limit, the expected answer is Unreadable, not
             // TooLarge.
             b.width = b.height = 5792;
             b.pixels = std::string(64, '\0');
         },
         Unreadable},

        {"bit fields, 8-8-8 masks",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFF0000, 0x00FF00, 0x0000FF};
         },
         Readable},
        // Masks that share bits give no colour at all; Windows draws nothing.
        {"bit fields, every mask all ones",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 16)(b);
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
         },
         Unreadable},
        {"bit fields, green and blue share a bit",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 16)(b);
             b.compression = 3;
             b.masks = true;
             // 0x07E0 and 0x003F share the bit 0x0020.
             b.maskValues = {0xF800, 0x07E0, 0x003F};
         },
         Unreadable},
        {"bit fields in a v5 header, red and green overlapping",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             b.headerSize = 124;
             b.compression = 3;
             // These masks are written into the header and share 0x00FF0000.
             b.maskValues = {0xFFFF0000, 0x00FFFF00, 0x000000FF};
         },
         Unreadable},

        // A table declared longer than 8 bits can index: the first 256 entries
        // are the table, and must be there.
        {"8 bits, 300 colours declared and held",
         [&](BitmapBuilder& b) {
             rgb(4, 4, 8)(b);
             b.coloursUsed = b.tableColours = 300;
         },
         Readable},
        {"8 bits, 300 colours declared, 256 held",
         [&](BitmapBuilder& b) {
             rgb(4, 4, 8)(b);
             // rgb leaves 256 entries written, enough for every index an 8-bit pixel can hold, so
             // the larger declared count is accepted.
             b.coloursUsed = 300;
         },
         Readable},
        {"8 bits, 300 colours declared, 100 held",
         [&](BitmapBuilder& b) {
             rgb(4, 4, 8)(b);
             b.coloursUsed = 300;
             // Only 100 of the first 256 entries are present, so the file is refused.
             b.tableColours = 100;
         },
         Unreadable},
        // Masks of any width, none for a channel, and an alpha mask, which
        // the pictures do not use, whatever it shares with the colours.
        {"bit fields, 16 bits as 8-8 and no blue",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 16)(b);
             b.compression = 3;
             b.masks = true;
             // A zero blue mask gives no blue channel, and the file is accepted.
             b.maskValues = {0xFF00, 0x00FF, 0};
         },
         Readable},
        {"bit fields, 32 bits as 11-11-10",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFFE00000, 0x001FFC00, 0x000003FF};
         },
         Readable},
        {"bit fields in a v5 header, an alpha mask over the colours",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             b.headerSize = 124;
             b.compression = 3;
             b.maskValues = {0x3FF00000, 0x000FFC00, 0x000003FF};
             // The alpha mask covers every colour bit, and the file is still accepted.
             b.alphaMask = 0xFFFFFFFF;
         },
         Readable},
        {"OS/2 2 header, 8 bits",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 8)(b);
             // Bytes lays out a 64-byte header like the 40-byte one and pads the rest with zeros.
             b.headerSize = 64;
         },
         Readable},
        {"OS/2 2 header, run-length 8",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 8)(b);
             b.headerSize = 64;
             b.compression = 1;
             b.pixels = EndOfPicture;
         },
         Readable},
        // Codes 3 and 4 are other compressions there, not bit fields.
        {"OS/2 2 header, code 3",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 16)(b);
             b.headerSize = 64;
             // Compression 3 on a 64-byte header is refused, while on a 40-byte one it means bit
             // fields.
             b.compression = 3;
         },
         Unreadable},
        {"OS/2 2 header, code 4",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.headerSize = 64;
             b.compression = 4;
         },
         Unreadable},

        {"wider than allowed", rgb(513, 1, 8), TooLarge},
        {"taller than allowed", rgb(1, 513, 8), TooLarge},
        {"top-down taller than allowed", rgb(1, -513, 8), TooLarge},

        Rows8(4, 2, Rows(4, 2) + EndOfPicture, Readable, "runs"),
        Rows8(4, 2, EndOfPicture, Readable, "runs: only the end code"),
        Rows8(4, 2, std::string("\2\1\0\2\1\1\0\1", 8), Readable, "runs: move then a run"),
        Rows8(5, 1, std::string("\0\3\1\0\1\0\2\1\0\1", 10), Readable, "runs: pixels one by one, padded"),
        Rows8(600, 2, Rows(600, 2) + EndOfPicture, TooLarge, "runs: wider than allowed"),
        // Codes that run past the picture or break off are drawn as far as
        // they go, as Windows draws them (what is drawn: the decoder's test).
        Rows8(4, 2, Rows(4, 2), Readable, "runs: no end code"),
        Rows8(4, 2, std::string("\5\1", 2) + EndOfPicture, Readable, "runs: past the right edge"),
        Rows8(4, 2, std::string("\0", 1), Readable, "runs: half a code"),
        // Run-length pictures are stored bottom-up only; Windows draws a
        // top-down one as nothing.
        Rows8(4, -2, Rows(4, 2) + EndOfPicture, Unreadable, "runs: top-down"),
        {"runs on 4 bits, top-down",
         [](BitmapBuilder& b) {
             // The codes are an absolute run of 5 four-bit pixels in 0x12 0x34 0x50, a pad byte to
             // keep the code even, then end of picture. The same bytes read bottom-up are accepted
             // below, so the negative height alone makes this row refused.
             b.width = 5;
             b.height = -1;
             b.bits = 4;
             b.compression = 2;
             b.tableColours = 16;
             b.pixels = std::string("\0\5\x12\x34\x50\0\0\1", 8);
         },
         Unreadable},
        {"runs on 4 bits",
         [](BitmapBuilder& b) {
             b.width = 5;
             b.height = 1;
             b.bits = 4;
             b.compression = 2;
             b.tableColours = 16;
             b.pixels = std::string("\0\5\x12\x34\x50\0\0\1", 8);
         },
         Readable},
    };
    for (const Row& row : rows) {
        const std::string bytes = Sound(row.edit).Bytes();
        EXPECT_EQ(CheckBitmapFile(bytes), row.expected) << row.name;
        // The check from the start gives the same answer.
        EXPECT_EQ(CheckBitmapStart(bytes.substr(0, BitmapStartBytes), bytes.size()).Check, row.expected)
            << row.name;
    }
}

// Files larger than their start: the headers from the start, the pixels
// from the size alone.
TEST(CheckBitmapStart, TheStartAndTheSizeDecide) {
    using enum BitmapCheck;
    // Bytes writes the offset but not the gap, so the zero bytes inserted at 54 move the pixels to
    // it; the header's file-size field still counts the file as it was before the insertion.
    const auto picture = [](int width, int height, std::optional<std::uint32_t> dataOffset = {}) {
        BitmapBuilder bitmap;
        bitmap.width = width;
        bitmap.height = height;
        bitmap.dataOffset = dataOffset;
        bitmap.ZeroPixels();
        std::string bytes = bitmap.Bytes();
        if (dataOffset) bytes.insert(54, *dataOffset - 54, '\0');
        return bytes;
    };
    const std::string largest = picture(MaxPictureSide, MaxPictureSide);
    // 40 by 40, with its pixels at offset 4000, 3946 bytes after the headers.
    const std::string far = picture(40, 40, 4000);
    const std::string wide = picture(600, 20);
    const struct {
        std::string_view name;
        const std::string& bytes;
        std::int64_t sizeChange;  // against the file's own
        BitmapCheck expected;
    } rows[] = {
        {"largest allowed", largest, 0, Readable},
        {"largest allowed, one byte short", largest, -1, Unreadable},
        {"pixels far from the headers", far, 0, Readable},
        {"too wide", wide, 0, TooLarge},
        {"beyond any allowed file", largest, static_cast<std::int64_t>(MaxPictureFileBytes), FileTooLarge},
    };
    // The whole-file check sees one byte fewer for the shortened row; for the row whose size is
    // raised it sees only the built file, which is readable on its own.
    for (const auto& row : rows) {
        ASSERT_EQ(CheckBitmapFile(row.bytes.substr(0, row.bytes.size() - (row.sizeChange < 0 ? 1u : 0u))),
                  row.sizeChange > 0 ? Readable : row.expected)
            << row.name;
        // The size handed over is the file's own plus sizeChange, so the last row claims a file
        // MaxPictureFileBytes larger than the largest picture.
        const std::uint64_t size = row.bytes.size() + static_cast<std::uint64_t>(row.sizeChange);
        const BitmapStart start =
            CheckBitmapStart(std::string_view(row.bytes).substr(0, BitmapStartBytes), size);
        EXPECT_EQ(start.Check, row.expected) << row.name;
        if (row.expected == Readable) {
            // The width comes from the start alone: MaxPictureSide for the largest picture and 40
            // for the far one.
            EXPECT_EQ(start.Width, row.name == "largest allowed" ? MaxPictureSide : 40) << row.name;
        }
    }
    // A start too short to hold the headers, of a longer file.
    EXPECT_EQ(CheckBitmapStart(std::string_view(largest).substr(0, 100), largest.size()).Check, Unreadable);
}

// A 41-square, 24-bit picture has rows of 123 bytes padded to 124. Zero bytes are added to bring
// the file to exactly MaxPictureFileBytes, which is accepted, and then one more, which is refused.
TEST(CheckBitmapFile, AFileLargerThanAnyAllowedPicture) {
    BitmapBuilder bitmap;
    bitmap.width = bitmap.height = 41;
    bitmap.ZeroPixels();
    const std::string sound = bitmap.Bytes();
    EXPECT_EQ(CheckBitmapFile(sound), BitmapCheck::Readable);
    // A small picture followed by padding, and no picture at all.
    EXPECT_EQ(CheckBitmapFile(sound + std::string(MaxPictureFileBytes - sound.size(), '\0')),
              BitmapCheck::Readable);
    EXPECT_EQ(CheckBitmapFile(sound + std::string(MaxPictureFileBytes - sound.size() + 1, '\0')),
              BitmapCheck::FileTooLarge);
    // A zero-filled file without the BM signature still gets FileTooLarge rather than Unreadable,
    // so the size is judged before the content.
    EXPECT_EQ(CheckBitmapFile(std::string(MaxPictureFileBytes + 1, '\0')), BitmapCheck::FileTooLarge);
}

// The cases are empty bytes, the signature alone, text, and a sound file with its signature's two
// letters swapped.
TEST(CheckBitmapFile, NotABitmap) {
    for (const std::string& bytes : {std::string(), std::string("BM"), std::string("not a bitmap at all"),
                                     std::string("MB") + BitmapBuilder().ZeroPixels().Bytes().substr(2)}) {
        EXPECT_EQ(CheckBitmapFile(bytes), BitmapCheck::Unreadable) << bytes;
    }
    const std::string sound = BitmapBuilder().ZeroPixels().Bytes();
    // Every cut shorter than the 54 bytes of both headers is refused.
    for (std::size_t cut = 0; cut < 54; ++cut) {
        EXPECT_EQ(CheckBitmapFile(sound.substr(0, cut)), BitmapCheck::Unreadable) << cut;
    }
}

}  // namespace
}  // namespace korvalen::test
