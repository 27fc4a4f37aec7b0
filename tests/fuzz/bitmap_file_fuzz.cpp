#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/bitmap_file.h"

// Checking any bytes never crashes, hangs or reads outside them, the pixels
// said to be left out of a picture lie inside it, and the bytes a DIB section
// is made from hold the colour table their count declares.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto check = korvalen::CheckBitmapFile(bytes);
    const auto spans = korvalen::UncodedPixels(bytes);
    if (!spans.empty() && check != korvalen::BitmapCheck::Readable) std::abort();
    for (const auto& span : spans) {
        if (span.X < 0 || span.Y < 0 || span.Length <= 0 || span.X + span.Length > korvalen::MaxPictureSide ||
            span.Y >= korvalen::MaxPictureSide) {
            std::abort();
        }
    }
    const std::string info = korvalen::DibInfoBytes(bytes);
    if (!info.empty()) {
        if (check != korvalen::BitmapCheck::Readable || info.size() < 40 || info.size() + 14 > size)
            std::abort();
        const auto byte = [&](std::size_t at) { return std::uint32_t{static_cast<unsigned char>(info[at])}; };
        const std::uint32_t colours = byte(32) | byte(33) << 8 | byte(34) << 16 | byte(35) << 24;
        const std::uint32_t headerSize = byte(0) | byte(1) << 8;
        if (std::uint64_t{colours} * 4 > info.size() - headerSize) std::abort();
    }
    return 0;
}
