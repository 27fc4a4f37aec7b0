#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "ui/main_window_view.h"

namespace korvalen::ui::win32 {

// The template dialog, run modally over owner: the three texts after "Да"
// (checked), or nothing when it was cancelled (the "Отмена" button, Esc or
// the close box). modelName is the current model's identifier, for the help.
std::optional<TemplateTexts> RunTemplateDialog(HWND owner, const TemplateTexts& texts, std::string_view modelName);

// The dialog's window while it is open, for tests that drive it.
HWND OpenTemplateDialog();

}  // namespace korvalen::ui::win32
