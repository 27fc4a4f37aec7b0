#pragma once

namespace korvalen::ui::qt {

enum class DisplayChoice {
    AsIs,    // the user chose a platform, or there is one display kind
    UseXcb,  // both Wayland and X11: XWayland can place the window and keep it on top
    // Wayland alone: said so, since Qt would try X11 first and give up
    UseWayland,
    None,  // nothing to show a window on
};

DisplayChoice ChooseDisplay(bool platformChosen, bool hasX11, bool hasWayland);

// From the environment and the command line (-platform NAME).
DisplayChoice ChooseDisplay(int argc, char** argv);

}  // namespace korvalen::ui::qt
