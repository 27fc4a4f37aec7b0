#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace korvalen::test {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;

    bool operator==(const Rgb&) const = default;
};

// A Windows bitmap file put together field by field, so a test can break
// any one of them.
struct BitmapBuilder {
    std::uint32_t headerSize = 40;
    std::int32_t width = 3, height = 2;
    std::uint16_t planes = 1, bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t tableColours = 0;  // entries made up and written after the header (and masks)
    std::string table;               // or these bytes, as given, in the entries' place
    bool masks = false;              // three colour masks after a 40-byte header
    std::array<std::uint32_t, 3> maskValues{0xF800, 0x07E0, 0x001F};  // red, green, blue: 5-6-5
    std::uint32_t alphaMask = 0;              // in a header of 56 bytes or more, with bit fields
    std::optional<std::uint32_t> dataOffset;  // right after the table unless given
    std::string pixels;

    // Whole rows of zero pixels for the declared size.
    BitmapBuilder& ZeroPixels() {
        pixels.assign(Stride() * Rows(), '\0');
        return *this;
    }

    // A 24-bit picture of the declared size all in one colour but for its
    // bottom-left pixel, the one whose colour is left out when it is drawn.
    BitmapBuilder& TrueColour(Rgb colour, Rgb bottomLeft) {
        bits = 24;
        ZeroPixels();
        const std::size_t rows = Rows(), bottomRow = height < 0 ? rows - 1 : 0;
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                const Rgb pixel = row == bottomRow && x == 0 ? bottomLeft : colour;
                const std::size_t at = row * Stride() + 3 * x;
                pixels[at] = static_cast<char>(pixel.blue);
                pixels[at + 1] = static_cast<char>(pixel.green);
                pixels[at + 2] = static_cast<char>(pixel.red);
            }
        }
        return *this;
    }

    // Rows of pixel values in the order they are stored, each packed at the
    // bit count (the first pixel in a byte's highest bits; 24 bits given as
    // 0xRRGGBB) and padded to four bytes.
    BitmapBuilder& PixelRows(std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
        pixels.clear();
        for (const auto& row : rows) {
            std::string packed;
            std::uint32_t bitsUsed = 0;
            for (const std::uint32_t value : row) {
                if (bits < 8) {
                    if (bitsUsed % 8 == 0) packed += '\0';
                    packed.back() = static_cast<char>(static_cast<std::uint8_t>(packed.back()) |
                                                      value << (8 - bits - bitsUsed % 8));
                } else {
                    for (std::uint32_t byte = 0; byte < bits / 8u; ++byte)
                        packed += static_cast<char>(value >> (8 * byte) & 0xFF);
                }
                bitsUsed += bits;
            }
            packed.resize((packed.size() + 3) / 4 * 4, '\0');
            pixels += packed;
        }
        return *this;
    }

    // The bytes one stored row takes, padded to four bytes.
    std::size_t Stride() const { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }
    std::size_t Rows() const { return static_cast<std::size_t>(height < 0 ? -std::int64_t{height} : height); }

    std::string Bytes() const {
        std::string dib;
        Put32(dib, headerSize);
        if (headerSize == 12) {
            Put16(dib, static_cast<std::uint32_t>(width));
            Put16(dib, static_cast<std::uint32_t>(height));
            Put16(dib, planes);
            Put16(dib, bits);
        } else {
            Put32(dib, static_cast<std::uint32_t>(width));
            Put32(dib, static_cast<std::uint32_t>(height));
            Put16(dib, planes);
            Put16(dib, bits);
            Put32(dib, compression);
            Put32(dib, static_cast<std::uint32_t>(pixels.size()));
            Put32(dib, 2835);
            Put32(dib, 2835);
            Put32(dib, coloursUsed);
            Put32(dib, 0);
            dib.resize(headerSize, '\0');
            if (headerSize >= 52 && compression == 3) dib.replace(40, 12, Masks());
            if (headerSize >= 56 && compression == 3) {
                std::string alpha;
                Put32(alpha, alphaMask);
                dib.replace(52, 4, alpha);
            }
        }
        if (masks) dib += Masks();
        dib += table;
        for (std::uint32_t i = 0; i < tableColours; ++i) {
            dib += std::string{char(i * 40), char(i * 80), char(255 - i)};
            if (headerSize != 12) dib += '\0';
        }
        std::string file = "BM";
        Put32(file, static_cast<std::uint32_t>(14 + dib.size() + pixels.size()));
        Put32(file, 0);
        Put32(file, dataOffset.value_or(static_cast<std::uint32_t>(14 + dib.size())));
        return file + dib + pixels;
    }

private:
    static void Put16(std::string& to, std::uint32_t v) {
        to += static_cast<char>(v & 0xFF);
        to += static_cast<char>(v >> 8 & 0xFF);
    }
    static void Put32(std::string& to, std::uint32_t v) {
        Put16(to, v & 0xFFFF);
        Put16(to, v >> 16);
    }
    std::string Masks() const {
        std::string bytes;
        for (const std::uint32_t mask : maskValues) Put32(bytes, mask);
        return bytes;
    }
};

}  // namespace korvalen::test
