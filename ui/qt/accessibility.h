#pragma once

#include "ui/window_layout.h"

class QWidget;

namespace korvalen::ui::qt {

class TForm1;

// Gives the controls of a window made from layout the names and
// descriptions a screen reader reads (ui/accessible_names.h); nothing a
// seeing user sees changes. The main window's slider then tells the chosen
// model as its value and description, and the window holds one element more,
// the picture box, named by the model's identifier.
void NameControls(QWidget& window, const WindowLayout& layout);
// Before the main window's controls exist: the first change of the slider
// already asks for its interface.
void InstallAccessibleElements();
void NameControls(TForm1& window);

// What the main window's logic says of Button1 and Button3 now, as their
// descriptions; after a change of the model, the picture box's new name is
// announced.
void RefreshAccessibleTexts(TForm1& window);

}  // namespace korvalen::ui::qt
