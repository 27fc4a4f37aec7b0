#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/bitmap_check.h"
#include "core/bitmap_decoder.h"

// Checking any bytes never crashes, hangs or reads outside them; a file the
// check accepts decodes, within the picture sizes allowed, reading nothing
// outside its bytes and writing nothing outside the rows it was given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto check = korvalen::CheckBitmapFile(bytes);
    const auto decoded = korvalen::DecodeBitmap(bytes);
    if (decoded.has_value() != (check == korvalen::BitmapCheck::Readable)) std::abort();
    if (decoded) {
        if (decoded->Width <= 0 || decoded->Height <= 0 || decoded->Width > korvalen::MaxPictureSide ||
            decoded->Height > korvalen::MaxPictureSide ||
            decoded->Pixels.size() !=
                korvalen::DecodedStride(decoded->Width) * static_cast<std::size_t>(decoded->Height)) {
            std::abort();
        }
    }
    return 0;
}
