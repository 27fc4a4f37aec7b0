#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include "ui/remap_items.h"

namespace korvalen::ui {


// The remap list's caption of item index (0..37).
QString RemapCaption(int index);

// The 16 x 16 image of item index: a colour square for a remap, a red
// question mark for random, a framed cross for none; transparent around the
// last two.
QImage RemapImage(int index);

}  // namespace korvalen::ui
