#include "core/bitmap_file.h"

#include "core/bitmap_layout.h"

namespace korvalen {

BitmapCheck CheckBitmapFile(std::string_view bytes) {
    using namespace bitmap;
    if (bytes.size() > MaxPictureFileBytes) return BitmapCheck::FileTooLarge;
    const Bytes file(bytes);
    const auto layout = ReadLayout(file);
    if (!layout) return BitmapCheck::Unreadable;
    // Run-length codes need no check: the walk over them stays within the
    // picture and the file whatever they say.
    if (!layout->RunLength() &&
        !file.Has(layout->dataOffset, layout->Stride() * static_cast<std::uint64_t>(layout->height))) {
        // Every row whole, padding included: a decoder reads rows whole and
        // keeps nothing of one it cannot read to its end.
        return BitmapCheck::Unreadable;
    }
    if (layout->width > MaxPictureSide || layout->height > MaxPictureSide) return BitmapCheck::TooLarge;
    return BitmapCheck::Readable;
}

}  // namespace korvalen
