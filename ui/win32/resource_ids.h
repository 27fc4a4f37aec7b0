// Identifiers shared by the resource script and the code; plain defines,
// since the resource compiler reads this file too.
#pragma once

#define KORVALEN_ICON 1
