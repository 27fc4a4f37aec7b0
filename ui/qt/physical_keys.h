#pragma once

class QKeyEvent;
class QWidget;

namespace korvalen::ui::qt {

// The Latin letter of the key pressed, by its place on the keyboard, so the
// command letters work under any layout (a Russian one above all); 0 for a key
// that is not a letter. Without a scan code (offscreen) the key code decides.
char PhysicalLetter(const QKeyEvent& event);

// The modifier keys held with the key, as the key table's bits (AltGr is not Alt).
unsigned HeldModifiers(const QKeyEvent& event);

// control types nothing for a system key, as no Windows control does; a key
// handler that watches the window sees the key before the control.
void TypeNoSystemKeys(QWidget& control);

}  // namespace korvalen::ui::qt
