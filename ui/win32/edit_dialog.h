#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "ui/main_window_view.h"

namespace korvalen::ui::win32 {

// The template dialog, run modally over owner: the three texts after "Да"
// (checked), or nothing when it was cancelled (the "Отмена" button, Esc or
// the close box). modelName is the current model's identifier, for the help.
std::optional<TemplateTexts> RunTemplateDialog(HWND owner, const TemplateTexts& texts,
                                               std::string_view modelName);

// The dialog's window while it is open, for tests that drive it.
HWND OpenTemplateDialog();

// The resource's identifier of a control the dialog's description names; 0 for none.
int TemplateDialogControlId(std::string_view name);

}  // namespace korvalen::ui::win32
