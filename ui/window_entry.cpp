#include "platform/window_module.h"

// The window arrives with the main window's code; until then window mode
// starts and ends cleanly.
extern "C" __attribute__((visibility("default"))) int KorvalenRunWindow(int, char**) { return 0; }
