#include "core/bitmap_check.h"

#include "core/bitmap_header.h"

namespace korvalen {

BitmapCheck CheckBitmapFile(std::string_view bytes) {
    using namespace bitmap;
    if (bytes.size() > MaxPictureFileBytes) return BitmapCheck::FileTooLarge;
    const Bytes file(bytes);
    const auto layout = ReadLayout(file);
    if (!layout) return BitmapCheck::Unreadable;
    if (layout->RunLength()) {
        if (!WalkRuns(file, *layout, [](const Run&) {})) return BitmapCheck::Unreadable;
    } else {
        // Every row whole, padding included: a decoder reads rows whole and
        // keeps nothing of one it cannot read to its end.
        if (!file.Has(layout->dataOffset, layout->Stride() * static_cast<std::uint64_t>(layout->height))) {
            return BitmapCheck::Unreadable;
        }
    }
    if (layout->width > MaxPictureSide || layout->height > MaxPictureSide) return BitmapCheck::TooLarge;
    return BitmapCheck::Readable;
}

}  // namespace korvalen
