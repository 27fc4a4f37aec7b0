#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string_view>

namespace korvalen::ui::win32 {

inline constexpr int RemapItemCount = 38;

// The caption of remap list item index (0..37), UTF-8.
std::string_view RemapCaption(int index);

// The 38 swatches of the remap list, 16 x 16 with a mask, item i showing
// image i. The caller owns the list (ImageList_Destroy).
HIMAGELIST CreateRemapImages();

}  // namespace korvalen::ui::win32
