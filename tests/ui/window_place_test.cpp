/*
 * Table tests for the geometry that places windows. FitIntoWorkArea shifts a frame by the least
 * amount needed to fit a work area. CentredOn centres a frame of unchanged size on its owner, and
 * ScreenOf picks the screen a frame overlaps most, or the nearest one when it overlaps none.
 * ToScreenPixels and FromScreenPixels convert points between toolkit and screen pixels, using each
 * screen's scale. Each row carries a name that is printed on failure, so the failing case is
 * shown.
 */
#include "ui/window_place.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace korvalen::ui::test {
namespace {

// The window's frame as openbox draws it: 162 x 311 inside, 4 + 4 across and
// 27 + 4 down.
ScreenRect Frame(std::int32_t left, std::int32_t top) {
    // Left, top, right, bottom: 162 + 4 + 4 = 170 across and 311 + 27 + 4 = 342 down.
    return {left, top, left + 170, top + 342};
}

TEST(FitIntoWorkArea, MovesTheFrameInByTheLeastAmount) {
    const ScreenRect full{0, 0, 1280, 1024};
    const ScreenRect small{0, 0, 800, 600};
    const ScreenRect laptop{0, 0, 911, 512};    // 1366 x 768 at 150 %
    const ScreenRect halved{0, 0, 640, 512};    // 1280 x 1024 at 200 %
    const ScreenRect panel{0, 30, 1280, 1000};  // a panel above and one below
    const ScreenRect right{1280, -200, 2560, 824};
    // On 800 x 600, Frame(0, 600) would end at 942, so it moves up to a top of 600 - 342 = 258.
    // When the frame is larger than the area, its top or left edge sits on the area's, and the
    // overflow goes past the bottom or right.
    const struct {
        std::string_view name;
        ScreenRect frame, workArea;
        ScreenRect expected;
    } rows[] = {
        {"fits: unchanged", Frame(200, 150), full, Frame(200, 150)},
        {"the default place fits a large screen", Frame(0, 600), full, Frame(0, 600)},
        {"touching every edge: unchanged", {0, 0, 1280, 1024}, full, {0, 0, 1280, 1024}},
        {"default place on 800 x 600: up", Frame(0, 600), small, Frame(0, 258)},
        {"default place at 150 %: up", Frame(0, 600), laptop, Frame(0, 170)},
        {"default place at 200 %: up", Frame(0, 600), halved, Frame(0, 170)},
        {"far right and low: left and up", Frame(1270, 1020), small, Frame(630, 258)},
        {"above and left of the area: down and right", Frame(-150, -20), full, Frame(0, 0)},
        {"one pixel over the right edge", Frame(1111, 10), full, Frame(1110, 10)},
        {"one pixel over the bottom", Frame(10, 683), full, Frame(10, 682)},
        {"under a panel: down to it", Frame(300, 10), panel, Frame(300, 30)},
        {"over the lower panel: up to it", Frame(300, 700), panel, Frame(300, 658)},
        {"a screen right of the first, above its top", Frame(1300, -210), right, Frame(1300, -200)},
        {"taller than the area: its top edge on the area's",
         Frame(40, 50),
         {0, 0, 640, 300},
         {40, 0, 210, 342}},
        {"wider than the area: its left edge on the area's",
         Frame(50, 40),
         {0, 0, 100, 600},
         {0, 40, 170, 382}},
    };
    for (const auto& row : rows) {
        const ScreenRect fitted = FitIntoWorkArea(row.frame, row.workArea);
        // Left and top are streamed one by one, so a failing row shows where the frame landed.
        EXPECT_EQ(fitted, row.expected) << row.name << ": " << fitted.Left << "," << fitted.Top;
    }
}

// Owner Frame(400, 150) spans 400..570 and 150..492, so its centre is 485, 321. A 436 x 105 frame
// then goes at 485 - 218 = 267 and 321 - 52 = 269. The result is not kept on the screen, hence
// -133 at the left edge.
TEST(CentredOn, TheSameSizeAboutTheOwnersCentre) {
    const struct {
        std::string_view name;
        ScreenRect owner, frame;
        ScreenRect expected;
    } rows[] = {
        {"wider than the owner", Frame(400, 150), {0, 0, 436, 105}, {267, 269, 703, 374}},
        {"at the screen's left edge: left of it", Frame(0, 150), {0, 0, 436, 105}, {-133, 269, 303, 374}},
        {"odd sizes: the halves rounded down", {0, 0, 101, 51}, {5, 5, 10, 8}, {48, 24, 53, 27}},
        {"where the frame was does not count", Frame(400, 150), {900, 900, 1336, 1005}, {267, 269, 703, 374}},
    };
    for (const auto& row : rows) EXPECT_EQ(CentredOn(row.owner, row.frame), row.expected) << row.name;
}

TEST(ScreenOf, TheScreenSharingMostOrElseTheNearest) {
    // The second screen lies right of the first and the third below it. Frame(1200, 150) covers
    // 1200..1370, which is 80 pixels on the first and 90 on the second, so index 1 wins.
    const std::vector<ScreenRect> screens{{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}, {0, 1024, 1280, 1624}};
    const struct {
        std::string_view name;
        ScreenRect frame;
        std::size_t expected;
    } rows[] = {
        {"inside the first", Frame(200, 150), 0},
        {"inside the second", Frame(1500, 150), 1},
        {"across two, more on the second", Frame(1200, 150), 1},
        {"across two, more on the first", Frame(1150, 150), 0},
        {"below the first, on the third", Frame(0, 1100), 2},
        {"off every screen, right of the second", Frame(3000, 100), 1},
        {"off every screen, above the first", Frame(100, -2000), 0},
        {"off every screen, below the third", Frame(100, 3000), 2},
    };
    for (const auto& row : rows) EXPECT_EQ(ScreenOf(row.frame, screens), row.expected) << row.name;
    // With no screens at all, index 0 comes back.
    EXPECT_EQ(ScreenOf(Frame(0, 0), {}), 0u);
}

// A 1280 x 1024 screen at 200 % (640 x 512 in the toolkit's pixels), one of
// 1920 x 1080 at 100 % right of it, and one at 150 %: a place in screen pixels
// and in the toolkit's, each screen scaled about its own top-left corner.
TEST(ScreenPixels, ToAndFromTheToolkitsPixels) {
    // Each screen's rect is in toolkit pixels, with its scale. At 150 %, toolkit {100, 1124} is
    // (100, 100) from the corner (0, 1024); scaled that is (150, 150), giving {150, 1174}. A
    // screen's corner is the same point in both systems.
    const std::vector<ScaledScreen> screens{
        {{0, 0, 640, 512}, 2}, {{1280, 0, 3200, 1080}, 1}, {{0, 1024, 400, 1424}, 1.5}};
    const struct {
        std::string_view name;
        ScreenPoint toolkit, screen;
    } rows[] = {
        {"200 %", {100, 190}, {200, 380}},
        {"200 %, the corner", {0, 0}, {0, 0}},
        {"100 %, beside it", {1500, 100}, {1500, 100}},
        {"150 %, about its own corner", {100, 1124}, {150, 1174}},
        {"off every screen: the nearest's scale", {-50, 300}, {-100, 600}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ToScreenPixels(row.toolkit, screens), row.screen) << row.name;
        // Each row must also convert back to where it started.
        EXPECT_EQ(FromScreenPixels(row.screen, screens), row.toolkit) << row.name;
    }
    // An odd screen pixel at 200 % is the nearest toolkit pixel's.
    EXPECT_EQ(FromScreenPixels({201, 381}, screens), (ScreenPoint{101, 191}));
    // With no screens, points pass through unchanged both ways.
    EXPECT_EQ(ToScreenPixels({7, 9}, {}), (ScreenPoint{7, 9}));
    EXPECT_EQ(FromScreenPixels({7, 9}, {}), (ScreenPoint{7, 9}));
}

}  // namespace
}  // namespace korvalen::ui::test
