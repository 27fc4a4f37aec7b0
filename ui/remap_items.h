#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvalen::ui {

// The remap list's items, the same in every front end: item i is remap i
// (0..35), then random, then none.
inline constexpr int RemapItemCount = 38;
inline constexpr int RemapImageSide = 16;

// 0xAARRGGBB, top row first; an alpha of 0 is a pixel the list leaves out.
using RemapImagePixels = std::array<std::uint32_t, RemapImageSide * RemapImageSide>;

// The caption of item index (0..37), UTF-8.
std::string_view RemapItemCaption(int index);

// A colour square for a remap, a red question mark for random, a framed cross
// for none; clear around the last two.
RemapImagePixels RemapItemImage(int index);

}  // namespace korvalen::ui
