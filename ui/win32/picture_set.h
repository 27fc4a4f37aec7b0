#pragma once

#include <windows.h>

#include <optional>

#include "ui/picture_set.h"
#include "ui/win32/gdi.h"

namespace korvalen::ui::win32 {

// One model picture in memory, with the colour that is left out when drawing.
struct Picture {
    Bitmap Image;
    int Width = 0;
    int Height = 0;
    COLORREF Key = 0;  // the bottom-left pixel's colour
};

// The Windows part of the picture set: DIB sections, made on the reading
// thread without any window or screen, and drawn with their key colour left
// out.
struct PictureKit {
    using Image = Picture;

    // Nothing (a null image) when the checked bytes do not decode.
    std::optional<Picture> Decode(const PictureFile& file) const;
    Picture Placeholder() const;
    int Width(const Picture& picture) const { return picture.Width; }
    int Height(const Picture& picture) const { return picture.Height; }
};

class PictureSet : public BasicPictureSet<PictureKit> {
public:
    // Draws the picture of model with its key colour left out.
    void Draw(HDC target, int model, int x, int y) const;
};

}  // namespace korvalen::ui::win32
