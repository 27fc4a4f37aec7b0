/*
 * Checks that DecodeBitmap turns each kind of file the check accepts into rows of 24-bit pixels,
 * top row first, each pixel stored blue, green, red, with rows DecodedStride(width) apart. Files
 * are built with BitmapBuilder and compared pixel by pixel to an expected list, top row first.
 * Run-length files are covered both by built codes and by two files ImageMagick wrote. Files the
 * check refuses must give nothing from DecodeBitmap and BitmapDecoder::For, and DecodeInto must
 * write only pixel bytes into the caller's rows.
 */
#include "core/bitmap_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/bitmap_builder.h"

namespace korvalen::test {
namespace {

using Edit = std::function<void(BitmapBuilder&)>;
using Pixels = std::vector<Rgb>;  // the top row first

// Colour entries of 4 bytes (blue, green, red, unused), or of 3 for the
// oldest header.
std::string Table(std::initializer_list<Rgb> colours, std::size_t entrySize = 4) {
    std::string table;
    for (const Rgb& c : colours) {
        table += {char(c.blue), char(c.green), char(c.red)};
        if (entrySize == 4) table += '\x7F';  // no meaning in a colour entry
    }
    return table;
}

constexpr Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};
constexpr Rgb Teal{0, 128, 128}, Olive{128, 128, 0};

// The colours go in as raw table bytes, with coloursUsed set to their count; the pixels are left
// to the caller.
BitmapBuilder Palette(int width, int height, std::uint16_t bits, std::initializer_list<Rgb> colours) {
    BitmapBuilder b;
    b.width = width;
    b.height = height;
    b.bits = bits;
    b.coloursUsed = static_cast<std::uint32_t>(colours.size());
    b.table = Table(colours);
    return b;
}

// In bit-fields files the masks follow a 40-byte header, while for larger headers Bytes writes
// them into the header itself (from 52 bytes up), so masks stays false.
BitmapBuilder Fields(int width, int height, std::uint16_t bits, std::array<std::uint32_t, 3> masks,
                     std::uint32_t headerSize = 40) {
    BitmapBuilder b;
    b.headerSize = headerSize;
    b.width = width;
    b.height = height;
    b.bits = bits;
    b.compression = 3;
    b.masks = headerSize == 40;
    b.maskValues = masks;
    return b;
}

struct Row {
    std::string_view name;
    BitmapBuilder file;
    Pixels expected;
};

// Each kind of file the check accepts, with every pixel as the format
// defines it: rows bottom-up unless the height is negative, the first pixel
// in a byte's highest bits, channels of any width scaled to 8 bits.
TEST(DecodeBitmap, EveryPixelAsTheFormatDefinesIt) {
    // Stored rows run bottom-up unless the height is negative, so the first stored row is the last
    // expected one: in the 1-bit row, the stored {1,0,1} becomes the bottom line Blue, Red, Blue.
    const Row rows[] = {
        {"1 bit, a row not filling its byte",
         Palette(3, 2, 1, {Red, Blue}).PixelRows({{1, 0, 1}, {0, 1, 1}}),
         {Red, Blue, Blue, Blue, Red, Blue}},
        {"4 bits, an odd width",
         Palette(3, 1, 4, {Red, Green, Blue, White}).PixelRows({{3, 0, 2}}),
         {White, Red, Blue}},
        {"8 bits, top-down",
         Palette(2, -2, 8, {Red, Green, Blue}).PixelRows({{0, 1}, {2, 2}}),
         {Red, Green, Blue, Blue}},
        // An index past the table is black, the colour a Windows bitmap made
        // from the file gives it.
        {"8 bits, indices past the table",
         Palette(3, 1, 8, {Red, Green}).PixelRows({{1, 2, 255}}),
         {Green, Black, Black}},
        {"1 bit declaring 200 colours, holding its 2",
         [] {
             // 200 colours are declared but only two entries are written, and indices 1 and 0
             // still give Olive and Teal.
             BitmapBuilder b = Palette(2, 1, 1, {Teal, Olive}).PixelRows({{1, 0}});
             b.coloursUsed = 200;
             return b;
         }(),
         {Olive, Teal}},
        // A table declared longer than 256 entries: the first 256 of those
        // the file holds.
        {"8 bits, 300 colours declared and held",
         [] {
             BitmapBuilder b = Palette(2, 1, 8, {}).PixelRows({{255, 1}});
             b.coloursUsed = 300;
             // Entry i is red i and green 0, with blue 1 only at i = 255, so pixel 255 must read
             // {255,0,1} and pixel 1 must read {1,0,0}.
             for (int i = 0; i < 300; ++i) b.table += Table({{std::uint8_t(i), 0, std::uint8_t(i == 255)}});
             return b;
         }(),
         {{255, 0, 1}, {1, 0, 0}}},
        {"8 bits, 300 colours declared, 256 held",
         [] {
             BitmapBuilder b = Palette(2, 1, 8, {}).PixelRows({{255, 0}});
             b.coloursUsed = 300;
             // Entry i has green i, so index 255 gives full green and index 0 gives black.
             for (int i = 0; i < 256; ++i) b.table += Table({{0, std::uint8_t(i), 0}});
             return b;
         }(),
         {{0, 255, 0}, Black}},
        {"24 bits, bottom-up, rows padded",
         [] {
             BitmapBuilder b;
             b.width = 3;
             // 0x010203 is stored as the bytes 03 02 01, blue first; each 9-byte row is padded to
             // 12, and this first stored row is the bottom one.
             return b.PixelRows({{0xFF0000, 0x00FF00, 0x0000FF}, {0x010203, 0x808080, 0xFFFFFF}});
         }(),
         {{1, 2, 3}, {128, 128, 128}, White, Red, Green, Blue}},
        {"24 bits, top-down",
         [] {
             BitmapBuilder b;
             b.width = 1;
             b.height = -2;
             return b.PixelRows({{0x0000FF}, {0x00FF00}});
         }(),
         {Blue, Green}},
        // The fourth byte is no alpha: the pixel is drawn as its colour says.
        {"32 bits, no masks",
         [] {
             BitmapBuilder b;
             b.width = 2;
             b.height = 1;
             b.bits = 32;
             // 0xFF008080 has its top byte set and still reads as Teal.
             return b.PixelRows({{0x00FF0000, 0xFF008080}});
         }(),
         {Red, Teal}},
        // 5-5-5, the top bit unused; a full channel is 255, not 248.
        {"16 bits, no masks",
         [] {
             BitmapBuilder b;
             b.width = 5;
             b.height = 1;
             b.bits = 16;
             // Traced: 0x0001 is blue 1 of 31, read as 8, and 0x0010 is blue 16 of 31, read as
             // 132; 0xFC00 has red 31, so 255, while 0x8000 sets only the unused bit and reads as
             // black.
             return b.PixelRows({{0x7FFF, 0xFC00, 0x0001, 0x0010, 0x8000}});
         }(),
         {White, Red, {0, 0, 8}, {0, 0, 132}, Black}},
        {"16 bits, 5-6-5 masks",
         Fields(4, 1, 16, {0xF800, 0x07E0, 0x001F}).PixelRows({{0xFFFF, 0x07E0, 0x0020, 0x8410}}),
         {White, Green, {0, 4, 0}, {132, 130, 132}}},
        {"16 bits, 5-6-5 masks, a palette present",
         [] {
             // The table of two Greens is present but ignored; the masks alone decide the colours.
             BitmapBuilder b = Fields(2, 1, 16, {0xF800, 0x07E0, 0x001F}).PixelRows({{0xF800, 0x001F}});
             b.coloursUsed = 2;
             b.table = Table({Green, Green});
             return b;
         }(),
         {Red, Blue}},
        {"16 bits, 5-6-5 masks in a v3 header",
         Fields(2, 1, 16, {0xF800, 0x07E0, 0x001F}, 56).PixelRows({{0xF800, 0x07FF}}),
         {Red, {0, 255, 255}}},
        {"16 bits, a 10-bit green",
         Fields(3, 1, 16, {0xE000, 0x1FF8, 0x0007}).PixelRows({{0x1FF8, 0x1008, 0xE007}}),
         {Green, {0, 128, 0}, {255, 0, 255}}},
        {"16 bits, 8 bits of red and 8 of green, no blue",
         Fields(2, 1, 16, {0xFF00, 0x00FF, 0}).PixelRows({{0x1234, 0xFFFF}}),
         {{0x12, 0x34, 0}, {255, 255, 0}}},
        {"32 bits, 11-11-10",
         Fields(4, 1, 32, {0xFFE00000, 0x001FFC00, 0x000003FF})
             .PixelRows({{0xFFFFFFFF, 0xFFE00000, 0x80000000, 0x00000001}}),
         {White, Red, {128, 0, 0}, Black}},
        {"32 bits, an 18-bit green: magenta",
         Fields(1, 1, 32, {0xFC000000, 0x03FFFF00, 0x000000FF}).PixelRows({{0xFC0000FF}}),
         {{255, 0, 255}}},
        {"32 bits, 8-8-8 masks in a v5 header",
         Fields(2, 1, 32, {0x0000FF00, 0x00FF0000, 0xFF000000}, 124).PixelRows({{0x11223344, 0xFF00FF00}}),
         {{0x33, 0x22, 0x11}, {255, 0, 255}}},
        // The alpha mask is not used: the one transparency the pictures have is
        // their bottom-left pixel's colour.
        {"32 bits, 10-10-10-2, alpha 0",
         [] {
             // 0x3FFFFC00 fills red and green, giving yellow, and 0xC00003FF sets both alpha bits
             // and full blue but reads as plain blue.
             BitmapBuilder b = Fields(2, 1, 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 124);
             b.alphaMask = 0xC0000000;
             return b.PixelRows({{0x3FFFFC00, 0xC00003FF}});
         }(),
         {{255, 255, 0}, Blue}},
        {"16 bits, 4-4-4-4 with alpha",
         [] {
             // 0x0F80 has red 15 of 15, so 255, and green 8 of 15, so 136; 0xF00F reads as blue,
             // its alpha bits ignored.
             BitmapBuilder b = Fields(2, 1, 16, {0x0F00, 0x00F0, 0x000F}, 108);
             b.alphaMask = 0xF000;
             return b.PixelRows({{0x0F80, 0xF00F}});
         }(),
         {{255, 136, 0}, Blue}},
        {"oldest header, 8 bits, entries of 3 bytes",
         [] {
             BitmapBuilder b;
             b.headerSize = 12;
             b.width = 3;
             b.height = 1;
             b.bits = 8;
             // The 12-byte header has no colour-count field, so the 3 entries are followed by 253
             // more of 0x40 bytes to make 256; index 200 falls among those and reads 64,64,64.
             b.table = Table({Red, Green, Blue}, 3) + std::string(253 * 3, '\x40');
             return b.PixelRows({{2, 1, 200}});
         }(),
         {Blue, Green, {64, 64, 64}}},
        {"oldest header, 1 bit",
         [] {
             BitmapBuilder b;
             b.headerSize = 12;
             b.width = 2;
             b.height = 2;
             b.bits = 1;
             b.table = Table({Teal, Olive}, 3);
             // The stored bottom row {1,0} gives Olive, Teal, and the top row {0,1} gives Teal,
             // Olive.
             return b.PixelRows({{1, 0}, {0, 1}});
         }(),
         {Teal, Olive, Olive, Teal}},
        {"oldest header, 24 bits",
         [] {
             BitmapBuilder b;
             b.headerSize = 12;
             b.width = 2;
             b.height = 1;
             return b.PixelRows({{0x008080, 0x808000}});
         }(),
         {Teal, Olive}},
        {"OS/2 2 header, 4 bits",
         [] {
             BitmapBuilder b = Palette(2, 2, 4, {Red, Green, Blue});
             b.headerSize = 64;
             // Index 9 lies past the three-colour table and reads as black, in the top row.
             return b.PixelRows({{0, 1}, {2, 9}});
         }(),
         {Blue, Black, Red, Green}},
    };
    for (const Row& row : rows) {
        const std::string bytes = row.file.Bytes();
        const std::optional<DecodedBitmap> decoded = DecodeBitmap(bytes);
        ASSERT_TRUE(decoded) << row.name;
        const std::int32_t width = row.file.width,
                           height = row.file.height < 0 ? -row.file.height : row.file.height;
        ASSERT_EQ(decoded->Width, width) << row.name;
        ASSERT_EQ(decoded->Height, height) << row.name;
        // This guards the table itself: a row whose expected list has the wrong length is reported
        // as such rather than read out of range.
        ASSERT_EQ(row.expected.size(), static_cast<std::size_t>(width * height))
            << row.name << ": the table's row";
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                // Rows lie DecodedStride(width) bytes apart, three bytes a pixel, blue first.
                const std::uint8_t* pixel = decoded->Pixels.data() +
                                            DecodedStride(width) * static_cast<std::size_t>(y) +
                                            3u * static_cast<std::size_t>(x);
                const Rgb got{pixel[2], pixel[1], pixel[0]};
                const Rgb& want = row.expected[static_cast<std::size_t>(y * width + x)];
                EXPECT_EQ(got, want) << row.name << " at " << x << "," << y << ": " << int(got.red) << " "
                                     << int(got.green) << " " << int(got.blue);
            }
        }
    }
}

// Run-length files: a run of one index (for 4 bits, two alternating), pixels
// given one by one, moves; a pixel no code gives has the table's first
// colour, as a Windows bitmap made from the file starts with every index 0.
TEST(DecodeBitmap, RunLengthCodes) {
    // Builds a run-length file over Teal, Red, Green and Blue (indices 0 to 3), with compression 1
    // for 8 bits and 2 for 4 bits, and the codes as its pixel bytes.
    const auto file = [](int width, int height, std::uint16_t bits, std::string codes,
                         std::uint32_t header = 40) {
        BitmapBuilder b = Palette(width, height, bits, {Teal, Red, Green, Blue});
        b.headerSize = header;
        b.compression = bits == 8 ? 1 : 2;
        b.pixels = std::move(codes);
        return b;
    };
    // The end-of-picture code. A 4-bit run such as 5,0x12 alternates its two nibbles, giving Red,
    // Green, Red, Green, Red.
    const std::string end("\0\1", 2);
    // Traced for "8 bits, move up a row": the codes 0,2,1,1 move one right and one up from the
    // bottom-left, then a run of two Reds fills the middle row's last two pixels, and every pixel
    // no code reaches stays Teal.
    const Row rows[] = {
        {"8 bits, a run a row",
         file(3, 2, 8, std::string("\3\1\0\0\3\2", 6) + end),
         {Green, Green, Green, Red, Red, Red}},
        {"8 bits, only the end code", file(2, 2, 8, end), {Teal, Teal, Teal, Teal}},
        {"8 bits, bottom row short",
         file(4, 2, 8, std::string("\2\1", 2) + end),
         {Teal, Teal, Teal, Teal, Red, Red, Teal, Teal}},
        {"8 bits, move right",
         file(4, 1, 8, std::string("\1\1\0\2\2\0\1\3", 8) + end),
         {Red, Teal, Teal, Blue}},
        {"8 bits, move up a row",
         file(3, 3, 8, std::string("\0\2\1\1\2\1", 6) + end),
         {Teal, Teal, Teal, Teal, Red, Red, Teal, Teal, Teal}},
        {"8 bits, pixels one by one, padded",
         file(5, 1, 8, std::string("\0\3\1\2\3\0\2\1", 8) + end),
         {Red, Green, Blue, Red, Red}},
        {"8 bits, an index past the table",
         file(2, 1, 8, std::string("\1\2\1\x09", 4) + end),
         {Green, Black}},
        {"8 bits, OS/2 2 header", file(2, 1, 8, std::string("\2\3", 2) + end, 64), {Blue, Blue}},
        {"4 bits, a run of two alternating",
         file(5, 1, 4, std::string("\5\x12", 2) + end),
         {Red, Green, Red, Green, Red}},
        {"4 bits, pixels one by one, padded",
         file(5, 1, 4, std::string("\0\5\x12\x30\x10\0", 6) + end),
         {Red, Green, Blue, Teal, Red}},
        // Codes Windows draws as far as they go: pixels past a row's end
        // dropped, the picture ending where the codes end or leave it.
        {"8 bits, no end code",
         file(4, 2, 8, std::string("\4\1\0\0\4\2", 6)),
         {Green, Green, Green, Green, Red, Red, Red, Red}},
        {"8 bits, a run past the right edge",
         file(4, 1, 8, std::string("\5\1", 2) + end),
         {Red, Red, Red, Red}},
        {"8 bits, the row's rest after the edge dropped",
         file(4, 2, 8, std::string("\3\1\2\2\1\3\0\0\1\3", 10) + end),
         {Blue, Teal, Teal, Teal, Red, Red, Red, Green}},
        {"8 bits, pixels one by one past the edge",
         file(4, 1, 8, std::string("\0\5\1\2\3\1\2\0\1\3", 10) + end),
         {Red, Green, Blue, Red}},
        {"8 bits, more rows than the picture",
         file(2, 1, 8, std::string("\2\1\0\0\2\2", 6) + end),
         {Red, Red}},
        {"8 bits, a move past the right edge stops there",
         file(4, 2, 8, std::string("\0\2\5\0\1\1\0\0\1\3", 10) + end),
         {Blue, Teal, Teal, Teal, Teal, Teal, Teal, Teal}},
        {"8 bits, a move past the top ends the picture",
         file(2, 2, 8, std::string("\1\1\0\2\0\3\2\2", 8) + end),
         {Teal, Teal, Red, Teal}},
        {"8 bits, pixels one by one cut short end the picture",
         file(4, 1, 8, std::string("\1\2\0\4\1\1", 6)),
         {Green, Teal, Teal, Teal}},
        {"8 bits, the last pixels one by one without their padding",
         file(3, 1, 8, std::string("\0\3\1\2\3", 5)),
         {Red, Green, Blue}},
        {"8 bits, half a code at the end", file(2, 1, 8, std::string("\2\1\0", 3)), {Red, Red}},
        {"4 bits, a run past the right edge",
         file(5, 1, 4, std::string("\6\x12", 2) + end),
         {Red, Green, Red, Green, Red}},
        {"4 bits, pixels one by one past the edge",
         file(3, 1, 4, std::string("\1\x20\0\3\x12\x30", 6) + end),
         {Green, Red, Green}},
    };
    for (const Row& row : rows) {
        const std::optional<DecodedBitmap> decoded = DecodeBitmap(row.file.Bytes());
        ASSERT_TRUE(decoded) << row.name;
        // The size is read from the decoded result and checked only against the length of the
        // expected list.
        const std::int32_t width = decoded->Width;
        ASSERT_EQ(row.expected.size(), static_cast<std::size_t>(width * decoded->Height)) << row.name;
        for (std::int32_t y = 0; y < decoded->Height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint8_t* pixel = decoded->Pixels.data() +
                                            DecodedStride(width) * static_cast<std::size_t>(y) +
                                            3u * static_cast<std::size_t>(x);
                EXPECT_EQ((Rgb{pixel[2], pixel[1], pixel[0]}),
                          row.expected[static_cast<std::size_t>(y * width + x)])
                    << row.name << " at " << x << "," << y;
            }
        }
    }
}

// Reads a file from the test data folder whole; a file that cannot be opened gives an empty
// string, which DecodeBitmap refuses in the assertions that follow.
std::string DataFile(std::string_view name) {
    std::ifstream in(std::string(KORVALEN_TEST_DATA) + "/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files ImageMagick 6 writes (tests/data, made with
// convert -size 5x38 gradient:red-blue -rotate 90 +dither -colors 6 -type Palette
//         -compress RLE BMP3:imagemagick_rle8.bmp
// and the same with -compress None for imagemagick_rle8_plain.bmp): its
// run-length rows are padded to an even count of pixels, 40 for a picture 38
// wide. Each draws as ImageMagick's uncompressed file of the same picture,
// and so does the run-length one cut before its end-of-picture code, as
// Pillow and ImageMagick read such files.
TEST(DecodeBitmap, RunLengthFilesOtherToolsWrite) {
    const std::string plainBytes = DataFile("imagemagick_rle8_plain.bmp");
    const std::optional<DecodedBitmap> plain = DecodeBitmap(plainBytes);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->Width, 38);
    const std::string rle = DataFile("imagemagick_rle8.bmp");
    // The run-length file must end with the end-of-picture code, so cutting two bytes removes
    // exactly that code.
    ASSERT_EQ(rle.substr(rle.size() - 2), std::string("\0\1", 2));
    const struct {
        std::string_view name;
        std::string bytes;
    } files[] = {
        {"rows of 40 pixels", rle},
        {"without the end-of-picture code", rle.substr(0, rle.size() - 2)},
    };
    for (const auto& file : files) {
        const std::optional<DecodedBitmap> decoded = DecodeBitmap(file.bytes);
        ASSERT_TRUE(decoded) << file.name;
        EXPECT_EQ(decoded->Width, plain->Width) << file.name;
        EXPECT_EQ(decoded->Height, plain->Height) << file.name;
        // Both must match the uncompressed file's decoded bytes one for one.
        EXPECT_EQ(decoded->Pixels, plain->Pixels) << file.name;
    }
}

TEST(DecodeBitmap, NothingForAFileTheCheckRefuses) {
    BitmapBuilder cut;
    // This keeps only 4 of the 24 pixel bytes a 3 by 2, 24-bit picture needs.
    cut.ZeroPixels().pixels.resize(4);
    BitmapBuilder large;
    // 513 wide, which the check refuses as too large.
    large.width = 513;
    large.height = 1;
    large.ZeroPixels();
    for (const std::string& bytes : {std::string(), std::string("BM"), cut.Bytes(), large.Bytes()}) {
        EXPECT_FALSE(DecodeBitmap(bytes));
        EXPECT_FALSE(BitmapDecoder::For(bytes));
    }
}

// Into rows of the caller's: the bytes after each row's pixels stay, and
// rows too short for the picture get nothing.
TEST(BitmapDecoder, WritesOnlyThePixels) {
    // A 1 by 2, 24-bit picture has 3 pixel bytes a row, here written into rows the caller spaces 5
    // bytes apart.
    BitmapBuilder b;
    b.width = 1;
    b.height = 2;
    const std::string bytes = b.PixelRows({{0x010203}, {0x040506}}).Bytes();
    const std::optional<BitmapDecoder> decoder = BitmapDecoder::For(bytes);
    ASSERT_TRUE(decoder);
    std::vector<std::uint8_t> rows(10, 0xEE);
    // With rows 5 apart, 7 bytes give the second row, starting at byte 5, only 2 of its 3 bytes,
    // and a stride of 2 is shorter than a row's 3 bytes. Both calls are refused.
    EXPECT_FALSE(decoder->DecodeInto(std::span(rows).first(7), 5));
    EXPECT_FALSE(decoder->DecodeInto(rows, 2));
    // A refused call writes nothing, so all ten bytes are still 0xEE.
    EXPECT_EQ(rows, std::vector<std::uint8_t>(10, 0xEE));
    // 8 bytes is exactly 5 + 3, since the last row needs only its pixel bytes and not the full
    // stride.
    ASSERT_TRUE(decoder->DecodeInto(std::span(rows).first(8), 5));
    // The top row, stored second, is 0x040506 and is written blue first as 6,5,4 at byte 0; the
    // bottom one, 0x010203, goes in as 3,2,1 at byte 5; bytes 3, 4, 8 and 9 are left untouched.
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{6, 5, 4, 0xEE, 0xEE, 3, 2, 1, 0xEE, 0xEE}));
}

}  // namespace
}  // namespace korvalen::test
