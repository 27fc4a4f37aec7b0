/*
 * Places window frames on screens and converts points between a scaling toolkit's pixels and
 * screen pixels. FitIntoWorkArea and CentredOn work per axis and widen edges to 64 bits so that
 * sums of 32-bit edges cannot overflow before being cast back. ScreenOf picks a screen by shared
 * area, then by gap distance. ToScreenPixels and FromScreenPixels find a point's screen through
 * ScreenAt, which reuses ScreenOf, then scale the point about that screen's top-left corner.
 */
#include "ui/window_place.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korvalen::ui {
namespace {

// The start of a span of the given length, moved by the least amount into
// [low, high); a longer span starts at low.
std::int64_t FitSpan(std::int64_t start, std::int64_t length, std::int64_t low, std::int64_t high) {
    // With low 0, high 1000 and length 1200 this returns 0. It also keeps clamp's lower bound at
    // or below its upper one on the next line.
    if (length >= high - low) return low;
    // With start 900, length 200 and the area [0, 1000), clamp gives 800, so the span ends exactly
    // at 1000.
    return std::clamp(start, low, high - length);
}

// How far a span lies from another along one axis; 0 when they meet.
std::int64_t Gap(std::int64_t start, std::int64_t end, std::int64_t otherStart, std::int64_t otherEnd) {
    if (end <= otherStart) return otherStart - end;
    if (otherEnd <= start) return start - otherEnd;
    return 0;
}

// The length the two half-open spans share; [0, 10) and [5, 20) give 5, and spans that only touch
// give 0.
std::int64_t Overlap(std::int64_t start, std::int64_t end, std::int64_t otherStart, std::int64_t otherEnd) {
    return std::max<std::int64_t>(0, std::min(end, otherEnd) - std::max(start, otherStart));
}

}  // namespace

ScreenRect FitIntoWorkArea(ScreenRect frame, ScreenRect workArea) {
    const std::int64_t width = frame.Width(), height = frame.Height();
    const auto left = static_cast<std::int32_t>(FitSpan(frame.Left, width, workArea.Left, workArea.Right));
    const auto top = static_cast<std::int32_t>(FitSpan(frame.Top, height, workArea.Top, workArea.Bottom));
    return {left, top, static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
}

ScreenRect CentredOn(ScreenRect owner, ScreenRect frame) {
    const std::int64_t width = frame.Width(), height = frame.Height();
    // Owner 0..101 has midpoint 50; a frame 31 wide then starts at 50 - 15 = 35.
    const std::int64_t left = (static_cast<std::int64_t>(owner.Left) + owner.Right) / 2 - width / 2;
    const std::int64_t top = (static_cast<std::int64_t>(owner.Top) + owner.Bottom) / 2 - height / 2;
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
}

std::size_t ScreenOf(ScreenRect frame, std::span<const ScreenRect> screens) {
    std::size_t best = 0;
    // Starting at 0 lets only a positive area win, and the strict comparison keeps the earlier of
    // two screens with equal area.
    std::int64_t bestShared = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenRect& s = screens[i];
        const std::int64_t shared = Overlap(frame.Left, frame.Right, s.Left, s.Right) *
                                    Overlap(frame.Top, frame.Bottom, s.Top, s.Bottom);
        if (shared > bestShared) {
            best = i;
            bestShared = shared;
        }
    }
    // Reached with no shared pixel; with no screens at all the second loop does nothing and 0 is
    // returned.
    if (bestShared > 0) return best;
    // Nearest by the distance between the two rectangles (squared, in a
    // double: gaps across the whole 32-bit range would overflow an integer).
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenRect& s = screens[i];
        const auto dx = static_cast<double>(Gap(frame.Left, frame.Right, s.Left, s.Right));
        const auto dy = static_cast<double>(Gap(frame.Top, frame.Bottom, s.Top, s.Bottom));
        if (dx * dx + dy * dy < bestDistance) {
            best = i;
            bestDistance = dx * dx + dy * dy;
        }
    }
    return best;
}

namespace {

// The screen a point lies on, of rectangles in toolkit pixels or, with
// inScreenPixels, in screen pixels.
const ScaledScreen& ScreenAt(ScreenPoint point, std::span<const ScaledScreen> screens, bool inScreenPixels) {
    std::vector<ScreenRect> rects;
    for (const ScaledScreen& screen : screens) {
        ScreenRect rect = screen.Rect;
        if (inScreenPixels) {
            // Only the size grows, since the corner is the same point in both units: Rect 0..1280
            // at Ratio 2 becomes 0..2560.
            rect.Right = rect.Left + static_cast<std::int32_t>(std::lround(rect.Width() * screen.Ratio));
            rect.Bottom = rect.Top + static_cast<std::int32_t>(std::lround(rect.Height() * screen.Ratio));
        }
        rects.push_back(rect);
    }
    // As a one-pixel rectangle the point shares area only with a screen that contains it.
    return screens[ScreenOf({point.X, point.Y, point.X + 1, point.Y + 1}, rects)];
}

ScreenPoint Scaled(ScreenPoint point, const ScaledScreen& screen, double by) {
    const auto scale = [by](std::int32_t value, std::int32_t origin) {
        // The offset from the screen's corner is scaled: X 1100, origin 1000, by 2 gives 1200.
        return static_cast<std::int32_t>(origin + std::lround((static_cast<double>(value) - origin) * by));
    };
    return {scale(point.X, screen.Rect.Left), scale(point.Y, screen.Rect.Top)};
}

}  // namespace

ScreenPoint ToScreenPixels(ScreenPoint point, std::span<const ScaledScreen> screens) {
    if (screens.empty()) return point;
    const ScaledScreen& screen = ScreenAt(point, screens, false);
    return Scaled(point, screen, screen.Ratio);
}

ScreenPoint FromScreenPixels(ScreenPoint point, std::span<const ScaledScreen> screens) {
    if (screens.empty()) return point;
    const ScaledScreen& screen = ScreenAt(point, screens, true);
    // A Ratio of 0 or below leaves the point unchanged instead of dividing by it.
    return Scaled(point, screen, screen.Ratio > 0 ? 1 / screen.Ratio : 1);
}

}  // namespace korvalen::ui
