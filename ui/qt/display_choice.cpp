/*
 * Decides which Qt platform to ask for, from whether the user already chose one and which display
 * variables are set; a variable set to an empty string counts as unset.
 */
#include "ui/qt/display_choice.h"

#include <cstdlib>
#include <cstring>

namespace korvalen::ui::qt {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

DisplayChoice ChooseDisplay(bool platformChosen, bool hasX11, bool hasWayland) {
    if (platformChosen) return DisplayChoice::AsIs;
    if (!hasX11 && !hasWayland) return DisplayChoice::None;
    if (!hasX11) return DisplayChoice::UseWayland;
    // X11 alone stays as is, and so does a session that has both but asks for X11.
    return hasWayland ? DisplayChoice::UseXcb : DisplayChoice::AsIs;
}

DisplayChoice ChooseDisplay(int argc, char** argv) {
    bool chosen = Set("QT_QPA_PLATFORM");
    for (int i = 1; i < argc && !chosen; ++i) {
        // The check matches both "-platform NAME" and "-platform=NAME", and stops at the first
        // match.
        chosen = std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0;
    }
    return ChooseDisplay(chosen, Set("DISPLAY"), Set("WAYLAND_DISPLAY"));
}

}  // namespace korvalen::ui::qt
