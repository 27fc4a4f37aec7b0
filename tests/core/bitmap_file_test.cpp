/*
 * Checks three bitmap routines against files built from a default BitmapBuilder: CheckBitmapFile,
 * which judges a file; DibInfoBytes, which builds the info block for a DIB section; and
 * UncodedPixels, which lists the pixels a run-length picture leaves without a code. Each case
 * holds an Edit that changes only what differs from the default builder. Sound applies that edit,
 * and Bytes() gives the file, so every case starts from the same base. CheckBitmapFile answers
 * Readable, Unreadable, TooLarge for a side past the limit, or FileTooLarge for a file past
 * MaxPictureFileBytes. Each case name is streamed into its failing expectations.
 */
#include "core/bitmap_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/bitmap_builder.h"

namespace korvalen::test {
namespace {

using Edit = std::function<void(BitmapBuilder&)>;

// Applies one edit to a fresh default builder, so a case states only its differences from the base
// file.
BitmapBuilder Sound(const Edit& edit) {
    BitmapBuilder bitmap;
    edit(bitmap);
    return bitmap;
}

// Run-length codes for 8 bits: rows of the given width, each one run.
std::string Rows(int width, int rows) {
    std::string codes;
    for (int y = 0; y < rows; ++y) {
        // Each row is written as runs of colour index 1. A count fits in one byte, so a run holds
        // at most 255 pixels: a width of 600 gives runs of 255, 255 and 90.
        for (int left = width; left > 0; left -= 255) codes += {char(std::min(left, 255)), '\1'};
        // The pair 0,0 ends the row; without it the next run would carry on along the same row.
        codes += std::string("\0\0", 2);
    }
    return codes;
}
// The pair 0,1 ends the picture. Rows it skips are left uncoded, as the UncodedPixels cases show,
// and a stream without it is unreadable.
const std::string EndOfPicture("\0\1", 2);

// One table case: a name printed on failure, the edit to apply, and the expected check result.
struct Row {
    std::string_view name;
    Edit edit;
    BitmapCheck expected;
};

// Makes an 8-bit run-length case (compression 1) with a two-entry table and the codes as pixel
// bytes. A nonzero count with an index is a run; 0 then 0, 1 or 2 ends the row, ends the picture
// or moves by the next two bytes; 0 then n of 3 or more gives n literal indexes padded to even
// length. The lambda copies the codes, so they outlive this call.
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
    // Makes an edit for a plain picture of the given size and depth. Depths of 8 or less get a
    // full table of 1 << bits entries, e.g. 16 at 4 bits. ZeroPixels runs after the fields are
    // set, so the pixel bytes match them.
    const auto rgb = [](int w, int h, int bits) {
        return [=](BitmapBuilder& b) {
            b.width = w;
            b.height = h;
            b.bits = static_cast<std::uint16_t>(bits);
            if (bits <= 8) b.tableColours = 1u << bits;
            b.ZeroPixels();
        };
    };
    const Row rows[] = {
        {"24 bits", rgb(3, 2, 24), Readable},
        {"32 bits", rgb(5, 4, 32), Readable},
        {"16 bits", rgb(5, 4, 16), Readable},
        {"8 bits full table", rgb(7, 3, 8), Readable},
        {"4 bits", rgb(7, 3, 4), Readable},
        {"1 bit", rgb(9, 3, 1), Readable},
        {"8 bits, 2 colours used",
         [&](BitmapBuilder& b) {
             // rgb runs first and the table is cut to two entries afterwards, so these later
             // assignments win.
             rgb(4, 4, 8)(b);
             b.coloursUsed = b.tableColours = 2;
         },
         Readable},
        {"top-down", [&](BitmapBuilder& b) { rgb(3, -2, 24)(b); }, Readable},
        {"oldest header",
         [&](BitmapBuilder& b) {
             // Set before rgb, which leaves the header size alone, so the 12-byte header stays.
             b.headerSize = 12;
             rgb(9, 3, 1)(b);
         },
         Readable},
        {"bit fields after the header",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 16)(b);
             // Compression 3 with masks set stores the three colour masks right after the 40-byte
             // header.
             b.compression = 3;
             b.masks = true;
         },
         Readable},
        {"bit fields in a v5 header",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             // A 124-byte header carries the masks itself, so masks stays unset.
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
             // A 24-bit picture with no table would start at 54. Ten filler bytes in front of the
             // pixels move the real start to 54 + 10 = 64, matching the declared offset.
             b.dataOffset = 64;
             b.pixels.insert(0, 10, 'x');
         },
         Readable},
        {"largest allowed", rgb(512, 512, 8), Readable},

        {"empty file", [](BitmapBuilder& b) { b.headerSize = 0; }, Unreadable},
        {"unknown header size",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             // 20 is none of the header sizes the readable cases use: 12, 40, 108 and 124.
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
             // The readable cases use depths 1, 4, 8, 16, 24 and 32 only.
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
             // Compression 1 is the 8-bit run-length form. The 4-bit form is compression 2, used
             // near the end of the table.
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
             // rgb isn't called here. With a 40-byte header and data at 54, no room is left for
             // the masks.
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
             // At 3 bytes a pixel, a row of 3 holds 9 bytes padded to 12, so two rows make 24.
             // Removing 3 keeps every pixel but drops the last row's padding, which still counts
             // as unreadable.
             b.pixels.resize(b.pixels.size() - 3);
         },
         Unreadable},
        {"pixels cut short",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             // Four bytes cut into the last row's pixels themselves, not only its padding.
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
             b.bits = 8;
             b.tableColours = 10;
             b.coloursUsed = 256;
             // At 4 bytes an entry, 10 entries end exactly at 54 + 40 = 94, but 256 colours are
             // declared.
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
             // 20 points inside the 54 header bytes.
             b.dataOffset = 20;
         },
         Unreadable},
        {"data offset in the colour table",
         [&](BitmapBuilder& b) {
             rgb(4, 4, 8)(b);
             // The 256-entry table of an 8-bit picture takes 1024 bytes after the 54 header bytes,
             // and 54 + 16 points at its fifth entry.
             b.dataOffset = 54 + 16;
         },
         Unreadable},
        {"data offset one byte late",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 24)(b);
             b.pixels.resize(b.pixels.size() - 3);
             // 55 is one byte past the 54 header bytes, where a 24-bit picture with no table would
             // start.
             b.dataOffset = 55;
         },
         Unreadable},
        // 5792 x 5792 declared in 118 bytes: the file that took gigabytes.
        {"huge with nothing behind it",
         [](BitmapBuilder& b) {
             // The sides are far past the 512 limit the TooLarge cases show, yet the expected
             // result is Unreadable, since 64 pixel bytes cannot hold the declared picture.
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
             // 0x07E0 covers bits 5 to 10 and 0x003F covers bits 0 to 5, so green and blue both
             // claim bit 5 (0x0020).
             b.maskValues = {0xF800, 0x07E0, 0x003F};
         },
         Unreadable},
        {"bit fields in a v5 header, red and green overlapping",
         [&](BitmapBuilder& b) {
             rgb(3, 2, 32)(b);
             b.headerSize = 124;
             b.compression = 3;
             // 0xFFFF0000 and 0x00FFFF00 share 0x00FF0000. Here the masks sit in the 124-byte
             // header, not after it.
             b.maskValues = {0xFFFF0000, 0x00FFFF00, 0x000000FF};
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
        Rows8(4, 2, Rows(4, 2), Unreadable, "runs: no end code"),
        Rows8(4, 2, std::string("\5\1", 2) + EndOfPicture, Unreadable, "runs: past the right edge"),
        Rows8(4, 2, std::string("\3\1\2\1", 4) + EndOfPicture, Unreadable, "runs: second run past the edge"),
        Rows8(4, 2, Rows(4, 3) + EndOfPicture, Unreadable, "runs: more rows than the picture"),
        Rows8(4, 2, std::string("\0\5\1\1\1\1\1\0", 8) + EndOfPicture, Unreadable,
              "runs: pixels one by one past the edge"),
        Rows8(4, 2, std::string("\0\4\1\1", 4), Unreadable, "runs: pixels one by one cut short"),
        Rows8(4, 2, std::string("\0\2\5\0", 4) + EndOfPicture, Unreadable, "runs: move past the right edge"),
        Rows8(4, 2, std::string("\0\2\0\3", 4) + EndOfPicture, Unreadable, "runs: move past the top"),
        Rows8(4, 2, std::string("\0", 1), Unreadable, "runs: half a code"),
        // Run-length pictures are stored bottom-up only; Windows draws a
        // top-down one as nothing.
        Rows8(4, -2, Rows(4, 2) + EndOfPicture, Unreadable, "runs: top-down"),
        {"runs on 4 bits, top-down",
         [](BitmapBuilder& b) {
             // Same codes as the readable 4-bit case below; only the height is negative.
             b.width = 5;
             b.height = -1;
             b.bits = 4;
             b.compression = 2;
             b.tableColours = 16;
             // In compression 2, the pair 0,5 starts five literal 4-bit indexes packed two to a
             // byte in 0x12 0x34 0x50. One zero byte pads the literal part to even length, and 0,1
             // ends the picture.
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
        {"runs on 4 bits past the edge",
         [](BitmapBuilder& b) {
             b.width = 5;
             b.height = 1;
             b.bits = 4;
             b.compression = 2;
             b.tableColours = 16;
             // A run of 6 pixels, alternating indexes 1 and 2, overruns a row of width 5 by one
             // pixel.
             b.pixels = std::string("\6\x12\0\1", 4);
         },
         Unreadable},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckBitmapFile(Sound(row.edit).Bytes()), row.expected) << row.name;
    }
}

// At 41 x 41 the picture is far under the side limit, so only the byte count can make these files
// FileTooLarge.
TEST(CheckBitmapFile, AFileLargerThanAnyAllowedPicture) {
    BitmapBuilder bitmap;
    bitmap.width = bitmap.height = 41;
    bitmap.ZeroPixels();
    const std::string sound = bitmap.Bytes();
    EXPECT_EQ(CheckBitmapFile(sound), BitmapCheck::Readable);
    // A small picture followed by padding, and no picture at all.
    EXPECT_EQ(CheckBitmapFile(sound + std::string(MaxPictureFileBytes - sound.size(), '\0')),
              BitmapCheck::Readable);
    // One byte past MaxPictureFileBytes turns the same readable picture into FileTooLarge.
    EXPECT_EQ(CheckBitmapFile(sound + std::string(MaxPictureFileBytes - sound.size() + 1, '\0')),
              BitmapCheck::FileTooLarge);
    // Zero bytes holding no bitmap still give FileTooLarge, not Unreadable, so the byte count is
    // judged before the contents.
    EXPECT_EQ(CheckBitmapFile(std::string(MaxPictureFileBytes + 1, '\0')), BitmapCheck::FileTooLarge);
}

// What a DIB section is made from: the header, the masks and the colour
// table, and no colour count that sends the system past them.
TEST(DibInfoBytes, HeaderMasksAndTheTableThereIs) {
    // Reads a little-endian 32-bit value at the given offset; it is used for the colour count in
    // the block.
    const auto u32 = [](const std::string& bytes, std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        return value;
    };
    const struct {
        std::string_view name;
        Edit edit;
        std::size_t size;       // 0: none, the file is left to the system's loader
        std::uint32_t colours;  // the colour count handed over
    } rows[] = {
        {"24 bits", [](BitmapBuilder& b) { b.ZeroPixels(); }, 40, 0},
        {"24 bits declaring 256 colours, no table",
         [](BitmapBuilder& b) {
             b.coloursUsed = 256;
             b.ZeroPixels();
         },
         40, 0},
        {"32 bits declaring a table it holds",
         [](BitmapBuilder& b) {
             b.bits = 32;
             // The file holds four entries, yet a 32-bit picture gets the bare 40-byte header and
             // a count of 0.
             b.coloursUsed = b.tableColours = 4;
             b.ZeroPixels();
         },
         40, 0},
        {"32 bits, bit fields after the header, 1000 colours declared",
         [](BitmapBuilder& b) {
             b.bits = 32;
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFF0000, 0x00FF00, 0x0000FF};
             // Neither the 12 mask bytes nor the count of 1000 passes through as declared: the
             // block is 40 + 12 = 52 bytes with a count of 0.
             b.coloursUsed = 1000;
             b.ZeroPixels();
         },
         52, 0},
        {"16 bits, bit fields in a v5 header, 16 colours declared",
         [](BitmapBuilder& b) {
             b.headerSize = 124;
             b.bits = 16;
             b.compression = 3;
             b.coloursUsed = 16;
             b.ZeroPixels();
         },
         124, 0},
        {"8 bits, two colours",
         [](BitmapBuilder& b) {
             b.bits = 8;
             b.coloursUsed = b.tableColours = 2;
             b.ZeroPixels();
         },
         48, 2},
        {"8 bits, the full table by a count of 0",
         [](BitmapBuilder& b) {
             b.bits = 8;
             b.tableColours = 256;
             b.ZeroPixels();
         },
         40 + 1024, 256},
        {"1 bit declaring 200 colours, holding its 2",
         [](BitmapBuilder& b) {
             b.bits = 1;
             b.coloursUsed = 200;
             // Only the 2 entries a 1-bit picture can use are held, so the count handed over is 2,
             // not 200.
             b.tableColours = 2;
             b.ZeroPixels();
         },
         48, 2},
        {"v4 header, gap before the pixels",
         [](BitmapBuilder& b) {
             b.headerSize = 108;
             b.dataOffset = 200;
             b.ZeroPixels();
             // 200 - 14 - 108 = 78 filler bytes place the pixels at offset 200, after the file and
             // v4 headers. The block still ends with the 108-byte header.
             b.pixels.insert(0, 200 - 14 - 108, 'x');
         },
         108, 0},
        {"run-length",
         [](BitmapBuilder& b) {
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             // Run-length files get no block; the file is left to the system's loader, as is the
             // 12-byte header below.
             b.pixels = EndOfPicture;
         },
         0, 0},
        {"oldest header",
         [](BitmapBuilder& b) {
             b.headerSize = 12;
             b.ZeroPixels();
         },
         0, 0},
        {"unreadable", [](BitmapBuilder& b) { b.coloursUsed = 256; }, 0, 0},
    };
    for (const auto& row : rows) {
        const std::string file = Sound(row.edit).Bytes();
        const std::string info = DibInfoBytes(file);
        ASSERT_EQ(info.size(), row.size) << row.name;
        if (info.empty()) continue;
        // The first 32 bytes of the block equal the stored header after the 14-byte file header,
        // up to the colour count.
        EXPECT_EQ(info.substr(0, 32), file.substr(14, 32)) << row.name;
        // Offset 32 holds the count of entries actually kept. For example, "the full table by a
        // count of 0" stores 0 but hands over 256, and pictures with no table hand over 0.
        EXPECT_EQ(u32(info, 32), row.colours) << row.name;
        // Everything after the count is copied from the file, including any masks and table
        // entries kept. For two entries that makes 40 + 2 × 4 = 48 bytes.
        EXPECT_EQ(info.substr(36), file.substr(14 + 36, info.size() - 36))
            << row.name << ": masks and table as stored";
    }
}

TEST(UncodedPixels, AreThoseNoRunGives) {
    // Builds an 8-bit run-length file with a two-entry table around the given codes.
    const auto file = [](int width, int height, const std::string& codes) {
        BitmapBuilder b;
        b.width = width;
        b.height = height;
        b.bits = 8;
        b.compression = 1;
        b.coloursUsed = b.tableColours = 2;
        b.pixels = codes;
        return b.Bytes();
    };
    using Spans = std::vector<PixelSpan>;
    // Spans are X, Y and Length. Y counts rows from the top, and spans come in coding order,
    // bottom row first: "only the end code" on 4 x 2 gives row 1, then row 0, each 4 pixels from X
    // 0.
    const struct {
        std::string_view name;
        std::string bytes;
        Spans spans;
    } rows[] = {
        {"every pixel coded", file(4, 2, Rows(4, 2) + EndOfPicture), {}},
        {"only the end code", file(4, 2, EndOfPicture), {{0, 1, 4}, {0, 0, 4}}},
        {"bottom row short", file(4, 2, std::string("\2\1", 2) + EndOfPicture), {{2, 1, 2}, {0, 0, 4}}},
        {"move right", file(4, 1, std::string("\1\1\0\2\2\0\1\1", 8) + EndOfPicture), {{1, 0, 2}}},
        {"move up a row",
         file(3, 3, std::string("\0\2\1\1\2\1", 6) + EndOfPicture),
         {{0, 2, 3}, {0, 1, 1}, {0, 0, 3}}},
        {"top-down rows: no such file",
         [&] {
             // A run-length picture with a negative height is unreadable, so no spans are
             // expected.
             BitmapBuilder b;
             b.width = 2;
             b.height = -2;
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             b.pixels = std::string("\2\1", 2) + EndOfPicture;
             return b.Bytes();
         }(),
         {}},
        {"not run-length", BitmapBuilder().ZeroPixels().Bytes(), {}},
        {"unreadable", file(4, 2, Rows(4, 2)), {}},
    };
    for (const auto& row : rows) {
        // In "move up a row" on 3 x 3, the move 1,1 from the bottom row's start leaves that row's
        // 3 pixels and the middle row's first pixel uncoded. The run of 2 fills the rest of the
        // middle row, and the top row gets nothing.
        const Spans spans = UncodedPixels(row.bytes);
        EXPECT_EQ(spans.size(), row.spans.size()) << row.name;
        // Compares only up to the shorter list, so a size mismatch, already reported, can't index
        // past the end.
        for (std::size_t i = 0; i < std::min(spans.size(), row.spans.size()); ++i) {
            EXPECT_EQ(spans[i], row.spans[i])
                << row.name << " " << spans[i].X << "," << spans[i].Y << "+" << spans[i].Length;
        }
    }
}

TEST(CheckBitmapFile, NotABitmap) {
    // Empty input, the bare signature, plain text and a sound file with its two signature bytes
    // swapped must all be rejected.
    for (const std::string& bytes : {std::string(), std::string("BM"), std::string("not a bitmap at all"),
                                     std::string("MB") + BitmapBuilder().ZeroPixels().Bytes().substr(2)}) {
        EXPECT_EQ(CheckBitmapFile(bytes), BitmapCheck::Unreadable) << bytes;
    }
    const std::string sound = BitmapBuilder().ZeroPixels().Bytes();
    // Every prefix shorter than the 14-byte file header plus the 40-byte info header, 54 bytes,
    // must be unreadable.
    for (std::size_t cut = 0; cut < 54; ++cut) {
        EXPECT_EQ(CheckBitmapFile(sound.substr(0, cut)), BitmapCheck::Unreadable) << cut;
    }
}

}  // namespace
}  // namespace korvalen::test
