#pragma once

// What an assistive tool (a screen reader) is told of each control of the two
// windows, the same on every system: a name saying what the control is for,
// where its caption alone does not ("?", "Строка..") or it has none (the
// slider, the boxes). Its description is its hint, its value its own. The
// picture box, drawn on the window's surface, is one more element, named by
// the model's identifier. Standard C++ only.

#include <array>
#include <string>
#include <string_view>

#include "ui/window_layout.h"

namespace korvalen::ui {

struct AccessibleControl {
    std::string_view Control;  // its name in the window's layout
    std::string_view Name;
};

namespace accessible_detail {
inline constexpr std::array MainWindowNames{
    AccessibleControl{"ComboBox1", "Угол поворота"},
    AccessibleControl{"SpeedButton1", "О программе"},
    AccessibleControl{"Button3", "Строка-шаблон"},
    AccessibleControl{"Button1", "В буфер"},
    AccessibleControl{"TrackBar1", "Модель"},
    AccessibleControl{"ComboBoxEx1", "Цвет (remap)"},
    AccessibleControl{"RadioButton1", "Случайно: быстрая"},
    AccessibleControl{"RadioButton2", "Случайно: медленная"},
    AccessibleControl{"RadioButton3", "Случайно: любая"},
    AccessibleControl{"Panel1", "Случайный выбор модели"},
    AccessibleControl{"Button2", "Случайный выбор"},
};
inline constexpr std::array TemplateDialogNames{
    AccessibleControl{"Edit1", "Шаблон"},        AccessibleControl{"Label1", "шаблон"},
    AccessibleControl{"Edit2", "Цвет (remap)"},  AccessibleControl{"Label2", "цвет (remap)"},
    AccessibleControl{"Edit3", "Угол поворота"}, AccessibleControl{"Label3", "угол"},
    AccessibleControl{"Button3", "Справка"},     AccessibleControl{"Button1", "Да"},
    AccessibleControl{"Button2", "Отмена"},
};
}  // namespace accessible_detail

// The name of a control of MainWindowLayout or TemplateDialogLayout; empty
// for one it does not know.
std::string_view AccessibleName(const WindowLayout& window, std::string_view control);

// Its description: its own hint and, for an edit box, how much it takes.
std::string AccessibleDescription(const ControlLayout& control);

}  // namespace korvalen::ui
