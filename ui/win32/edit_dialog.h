#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace korvalen::ui::win32 {

// The three free parts of the line as the dialog's boxes hold them, UTF-8.
struct TemplateTexts {
    std::string Template;
    std::string Remap;
    std::string Angle;
};

// The template dialog, run modally over owner: the three texts after "Да"
// (checked), or nothing when it was cancelled (the "Отмена" button, Esc or
// the close box). modelName is the current model's identifier, for the help.
std::optional<TemplateTexts> RunTemplateDialog(HWND owner, const TemplateTexts& texts, std::string_view modelName);

// The dialog's window while it is open, for tests that drive it.
HWND OpenTemplateDialog();

}  // namespace korvalen::ui::win32
