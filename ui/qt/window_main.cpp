/*
 * Hands the command line to the window program and returns its exit code.
 */
#include "ui/qt/window_entry.h"

int main(int argc, char** argv) {
    return korvalen::ui::qt::RunWindow(argc, argv);
}
