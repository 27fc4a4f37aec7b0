#pragma once

// What the main window's logic asks of the 64 model pictures, whichever
// toolkit holds them (the set over a front end's Kit in ui/picture_set.h):
// load them once, free them, and their sizes, from which it plans the paint.
// Standard C++ only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/main_window_view.h"

namespace korvalen::ui {

// The size of the picture box, known once the pictures are loaded.
struct PictureBoxSize {
    std::int32_t MaxPictureWidth = 0;
    std::int32_t PictureBoxHeight = 0;
};

// The size of one model's picture.
struct PictureSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool operator==(const PictureSize&) const = default;
};

// What the user is told of a picture that cannot be shown, in the box it is
// shown in.
struct PictureMessage {
    std::string Text;
    std::string_view Caption = ErrorCaption;
    MessageIcon Icon = IconNone;

    bool operator==(const PictureMessage&) const = default;
};

class ModelPictures {
public:
    using Complaint = std::function<void(const PictureMessage& message)>;

    virtual ~ModelPictures() = default;

    // Data/<identifier>.bmp for every model from programDir (ending in a
    // separator), shownModel's ready to be drawn, the others once they are
    // shown. Each picture that cannot be had is handed to complain, in model
    // order, before this returns, and a placeholder stands in for it.
    virtual void LoadPictures(std::string_view programDir, std::int32_t shownModel,
                              const Complaint& complain) = 0;
    virtual void FreePictures() = 0;
    // Nothing but zeros before the pictures are loaded.
    virtual PictureBoxSize Box() const = 0;
    // The picture of model, or nothing while no pictures are loaded.
    virtual std::optional<PictureSize> SizeOf(std::int32_t model) const = 0;
};

}  // namespace korvalen::ui
