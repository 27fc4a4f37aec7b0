#include "core/bitmap_check.h"

#include <algorithm>

#include "core/bitmap_header.h"

namespace korvalen {
namespace {

using namespace bitmap;

// ReadLayout reads within the file header and the largest header; the masks
// and colour table it only finds in the file.
static_assert(BitmapStartBytes >= FileHeaderSize + 124);

BitmapStart CheckLayout(const Bytes& file) {
    if (file.Size() > MaxPictureFileBytes) return {BitmapCheck::FileTooLarge};
    const auto layout = ReadLayout(file);
    if (!layout) return {BitmapCheck::Unreadable};
    // Every row whole, padding included: a decoder reads rows whole and
    // keeps nothing of one it cannot read to its end. Run-length codes need
    // no check: the walk over them stays within the picture and the file
    // whatever they say.
    if (!layout->RunLength() &&
        !file.Has(layout->dataOffset, layout->Stride() * static_cast<std::uint64_t>(layout->height))) {
        return {BitmapCheck::Unreadable};
    }
    if (layout->width > MaxPictureSide || layout->height > MaxPictureSide) return {BitmapCheck::TooLarge};
    return {BitmapCheck::Readable, static_cast<std::int32_t>(layout->width),
            static_cast<std::int32_t>(layout->height)};
}

}  // namespace

BitmapCheck CheckBitmapFile(std::string_view bytes) {
    return CheckLayout(Bytes(bytes)).Check;
}

BitmapStart CheckBitmapStart(std::string_view start, std::uint64_t fileSize) {
    // A start shorter than the headers can be, of a longer file, is no start
    // ReadLayout may read within.
    if (start.size() < fileSize && start.size() < BitmapStartBytes) return {BitmapCheck::Unreadable};
    const auto held = static_cast<std::size_t>(std::min<std::uint64_t>(start.size(), fileSize));
    return CheckLayout(Bytes(start.substr(0, held), fileSize));
}

}  // namespace korvalen
