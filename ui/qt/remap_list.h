#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace korvalen::ui {

inline constexpr int RemapItemCount = 38;  // 36 remaps, random, none

// The remap list's caption of item index (0..37).
QString RemapCaption(int index);

// The 16 x 16 image of item index: a colour square for a remap, a red
// question mark for random, a framed cross for none; transparent around the
// last two.
QImage RemapImage(int index);

}  // namespace korvalen::ui
