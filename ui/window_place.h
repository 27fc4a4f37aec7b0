#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvalen::ui {

// A rectangle in screen pixels; Right and Bottom lie just outside it, as in
// the system's own rectangles.
struct ScreenRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const ScreenRect&) const = default;
};

// Where a window's frame goes so that all of it lies within the work area,
// moved by the least amount; a frame that already lies within it stays where
// it is. A frame wider or taller than the area keeps its left or top edge on
// the area's, where the caption and the first controls are.
ScreenRect FitIntoWorkArea(ScreenRect frame, ScreenRect workArea);

// A frame of the same size centred on the owner's frame (a dialog's place,
// before FitIntoWorkArea keeps it within reach).
ScreenRect CentredOn(ScreenRect owner, ScreenRect frame);

// The screen a frame lands on: the one it shares the most pixels with, or,
// sharing none, the nearest. Screens are given by their whole rectangles;
// 0 when there are none.
std::size_t ScreenOf(ScreenRect frame, std::span<const ScreenRect> screens);

}  // namespace korvalen::ui
