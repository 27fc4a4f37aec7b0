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

struct ScreenPoint {
    std::int32_t X = 0, Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// A screen as a toolkit that scales its pixels sees it (Qt at 200 %): its
// whole rectangle in the toolkit's pixels, and how many screen pixels one of
// them is. Its top-left corner is the same point in both, as Qt keeps it.
struct ScaledScreen {
    ScreenRect Rect;
    double Ratio = 1;
};

// A point in the toolkit's pixels in screen pixels, and back, by the screen
// it lies on (or the nearest); unchanged with no screens. The settings file
// holds screen pixels, so that a place means the same at every scale.
ScreenPoint ToScreenPixels(ScreenPoint point, std::span<const ScaledScreen> screens);
ScreenPoint FromScreenPixels(ScreenPoint point, std::span<const ScaledScreen> screens);

}  // namespace korvalen::ui
