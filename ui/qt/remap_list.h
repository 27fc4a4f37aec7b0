#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include "ui/remap_items.h"

class QComboBox;

namespace korvalen::ui::qt {

// Keeps the start of the caption in view in the list's edit box, the remap
// number first, as the Windows list shows it: after every change of the
// selection and whenever the focus leaves the list. A line edit keeps its end
// in view otherwise, which cuts the number off a caption wider than the box.
void ShowCaptionStart(QComboBox& list);

// The remap list's caption of item index (0..37).
QString RemapCaption(int index);

// The 16 x 16 image of item index: a colour square for a remap, a red
// question mark for random, a framed cross for none; transparent around the
// last two.
QImage RemapImage(int index);

}  // namespace korvalen::ui::qt
