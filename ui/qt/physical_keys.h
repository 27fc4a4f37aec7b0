#pragma once

class QKeyEvent;

namespace korvalen::ui::qt {

// The Latin letter of the key pressed, by its place on the keyboard, so the
// command letters work under any layout (a Russian one above all); 0 for a key
// that is not a letter. Without a scan code (offscreen) the key code decides.
char PhysicalLetter(const QKeyEvent& event);

}  // namespace korvalen::ui::qt
