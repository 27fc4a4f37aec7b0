#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/remap_items.h"

namespace korvalen::ui::win32 {

// The 38 swatches of the remap list, 16 x 16 with a mask, item i showing
// image i. The caller owns the list (ImageList_Destroy).
HIMAGELIST CreateRemapImages();

}  // namespace korvalen::ui::win32
