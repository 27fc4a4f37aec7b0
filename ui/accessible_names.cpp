/*
 * Looks up what a screen reader is told of a control: its name from the window's fixed table, and
 * a description built from the control's hint and its length limit.
 */
#include "ui/accessible_names.h"

#include <span>

#include "core/integer_text.h"

namespace korvalen::ui {

// The window is matched by address, so only the two layout objects themselves are known. Any other
// window, or a control not in its table, gives an empty view. A found name points into the
// constexpr tables and stays valid for the whole run.
std::string_view AccessibleName(const WindowLayout& window, std::string_view control) {
    std::span<const AccessibleControl> names;
    if (&window == &MainWindowLayout) names = accessible_detail::MainWindowNames;
    if (&window == &TemplateDialogLayout) names = accessible_detail::TemplateDialogNames;
    for (const AccessibleControl& named : names) {
        if (named.Control == control) return named.Name;
    }
    return {};
}

std::string AccessibleDescription(const ControlLayout& control) {
    std::string description(control.Hint);
    // A hint "Шаблон" with MaxLength 40 gives "Шаблон. Не более 40 знаков."; an empty hint gives
    // the limit sentence alone; a MaxLength of 0 or less returns the hint unchanged.
    if (control.MaxLength > 0) {
        // A hint without a full stop still ends its sentence.
        if (!description.empty() && description.back() != '.') description += '.';
        if (!description.empty()) description += ' ';
        description += "Не более ";
        description += WriteInteger(control.MaxLength);
        description += " знаков.";
    }
    return description;
}

}  // namespace korvalen::ui
