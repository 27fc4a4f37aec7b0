#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/bitmap_file.h"

// Checking any bytes never crashes, hangs or reads outside them, and the
// pixels said to be left out of a picture lie inside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto check = korvalen::ui::CheckBitmapFile(bytes);
    const auto spans = korvalen::ui::UncodedPixels(bytes);
    if (!spans.empty() && check != korvalen::ui::BitmapCheck::Readable) std::abort();
    for (const auto& span : spans) {
        if (span.X < 0 || span.Y < 0 || span.Length <= 0 || span.X + span.Length > korvalen::ui::MaxPictureSide ||
            span.Y >= korvalen::ui::MaxPictureSide) {
            std::abort();
        }
    }
    return 0;
}
