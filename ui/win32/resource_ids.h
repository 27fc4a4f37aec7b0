// Identifiers shared by the resource script and the code; plain defines,
// since the resource compiler reads this file too.
#pragma once

#define KORVALEN_ICON 1
#define KORVALEN_TEMPLATE_DIALOG 100

// The template dialog's controls. "Да" is IDOK (1), so Enter in an edit box
// presses it; Esc and the close box send IDCANCEL (2).
#define KORVALEN_EDIT1 1001
#define KORVALEN_EDIT2 1002
#define KORVALEN_EDIT3 1003
#define KORVALEN_LABEL1 1011
#define KORVALEN_LABEL2 1012
#define KORVALEN_LABEL3 1013
#define KORVALEN_BUTTON3 1021
#define KORVALEN_BUTTON2 1022
