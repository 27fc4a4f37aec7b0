#pragma once

// Each window of the program described once, for every front end: where each
// control is, how large, its caption, its own hint, its place in the tab
// order and its typing limit, and the window's title and size. Pixels at the
// window's design density, in the client area of the control's parent.
// Standard C++ only.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "korvalen_version.h"
#include "ui/remap_items.h"
#include "ui/template_dialog_logic.h"

namespace korvalen::ui {

struct ControlRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return X + Width; }
    constexpr int Bottom() const { return Y + Height; }
    bool operator==(const ControlRect&) const = default;
};

struct ControlLayout {
    std::string_view Name;  // as both front ends name the control
    ControlRect Place;
    std::string_view Caption;
    std::string_view Hint;         // its own; a control without one shows its window's
    int TabOrder = 0;              // 1, 2, ... as Tab walks them; 0 for no tab stop
    int MaxLength = 0;             // what may be typed into an edit box; 0 for no limit
    std::string_view Parent = {};  // empty for the window itself
};

struct WindowLayout {
    std::string_view Title;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::span<const ControlLayout> Controls;

    // The control of that name, or null.
    constexpr const ControlLayout* Find(std::string_view name) const {
        for (const ControlLayout& control : Controls) {
            if (control.Name == name) return &control;
        }
        return nullptr;
    }
    // The control of that name, which the window has.
    constexpr const ControlLayout& Control(std::string_view name) const { return *Find(name); }
    // The controls with a tab stop, in the order Tab walks them.
    std::vector<const ControlLayout*> TabOrder() const;
};

// Every hint, on both systems: shown once the pointer has rested on its
// control for WakeUpDelay, whether it came from outside the window, from
// another control or from another control's hint just shown (no shorter wait
// after a hint), and gone after Duration; it does not come back until the
// pointer has left the control and rested on it again. Lines are broken at
// a width that holds the settings summary's three lines.
struct HintTiming {
    static constexpr int WakeUpDelay = 500;  // ms
    // Within this time after a hint the toolkits would show the next one
    // sooner (Qt's fall-asleep delay, Windows' reshow delay): no sooner.
    static constexpr int ReshowDelay = WakeUpDelay;  // ms
    static constexpr int Duration = 2500;            // ms
    static constexpr int MaxWidth = 400;             // pixels
};

// Windows makes only the checked button of a group of radio buttons a tab
// stop; the arrow keys move within the group.
constexpr bool RadioButtonTabStop(bool checked) {
    return checked;
}

// A font by its role: its family, its characters' height in pixels, and
// whether it asks for the Cyrillic character set (else the default one).
struct FontLayout {
    std::string_view Family;
    int PixelHeight = 0;
    bool Cyrillic = false;
};
// The windows' own font, of the main window and of the template dialog.
inline constexpr FontLayout WindowFont{"MS Sans Serif", 14};
// The "?" speed button's caption.
inline constexpr FontLayout SpeedButtonFont{"Small Fonts", 9, true};

// The model slider: its range, where it starts, the steps of the page keys
// and of the arrow keys, a tick every so many positions from the first
// (below the slot), and the length of its thumb.
struct SliderLayout {
    int Minimum = 0, Maximum = 0, Position = 0;
    int PageStep = 0, LineStep = 0, TickEvery = 0, ThumbLength = 0;
};
inline constexpr SliderLayout TrackBar1Slider{1, ModelCount, 1, 8, 1, 7, 15};

// A drop-down list: its items (none given: filled from elsewhere), the text
// it starts with, its items' height and how many show when it is dropped.
struct DropDownLayout {
    std::span<const std::string_view> Items;
    std::string_view Text;
    int ItemHeight = 0;
    int VisibleItems = 0;
};
inline constexpr std::array<std::string_view, 4> AngleBoxItems{"0", "90", "180", "270"};
inline constexpr DropDownLayout AngleBoxDropDown{AngleBoxItems, "0", 16,
                                                 static_cast<int>(AngleBoxItems.size())};
// Its items are the RemapItemCount remap items, each with its image.
inline constexpr DropDownLayout RemapListDropDown{{}, "", 16, 11};

struct Rgb {
    int Red = 0, Green = 0, Blue = 0;
    bool operator==(const Rgb&) const = default;
};
// The picture box: a one-pixel frame filled with grey, the pictures on it.
inline constexpr Rgb PictureBoxFrame{0, 0, 0};
inline constexpr Rgb PictureBoxFill{128, 128, 128};

inline constexpr std::string_view MainWindowTitle = "Korvalen " KORVALEN_VERSION_SHOWN;

namespace layout_detail {
inline constexpr std::array MainWindowControls{
    ControlLayout{"ComboBox1", {72, 32, 57, 24}, "", "", 1},
    ControlLayout{"SpeedButton1", {136, 36, 15, 15}, "?", "О программе", 0},
    ControlLayout{"Button3", {72, 64, 81, 25}, "Строка..", "", 2},
    ControlLayout{"Button1", {72, 96, 81, 25}, "В буфер", "", 3},
    ControlLayout{"TrackBar1", {5, 140, 150, 30}, "", "", 4},
    ControlLayout{"ComboBoxEx1", {8, 173, 145, 25}, "", "", 5},
    ControlLayout{"RadioButton1", {16, 216, 113, 17}, "Быстрая", "", 6},
    ControlLayout{"RadioButton2", {16, 232, 113, 17}, "Медленная", "", 7},
    ControlLayout{"RadioButton3", {16, 248, 113, 17}, "Любая", "", 8},
    ControlLayout{"Panel1", {5, 208, 150, 97}, "", "", 0},
    ControlLayout{"Button2", {9, 63, 132, 25}, "Случайный выбор", "", 9, 0, "Panel1"},
};

// Laid out by hand, a control to a row, so the table reads as one.
// clang-format off
inline constexpr std::array TemplateDialogControls{
    ControlLayout{"Edit1", {5, 5, 340, 24}, "", "Строка-шаблон. Можно оставить пустой.", 1,
                  TemplateDialogLogic::TypedTemplateLimit},
    ControlLayout{"Label1", {360, 8, 57, 25}, "шаблон", "", 0},
    ControlLayout{"Edit2", {5, 40, 57, 24}, "", "Цвет модели. Допустимые значения - [0..35], пусто и \"RND\"", 2,
                  TemplateDialogLogic::RemapAndAngleLimit},
    ControlLayout{"Label2", {72, 40, 97, 25}, "цвет (remap)", "", 0},
    ControlLayout{"Edit3", {168, 40, 49, 24}, "", "Угол поворота. Диапазон - [0..360] и пусто.", 3,
                  TemplateDialogLogic::RemapAndAngleLimit},
    ControlLayout{"Label3", {224, 40, 57, 25}, "угол", "", 0},
    ControlLayout{"Button3", {272, 40, 25, 24}, "?", "", 4},
    ControlLayout{"Button1", {302, 40, 40, 24}, "Да", "", 5},
    ControlLayout{"Button2", {347, 40, 75, 24}, "Отмена", "", 6},
};
// clang-format on
}  // namespace layout_detail

// The main window: picture box, slider, remap list, angle box, buttons. Its
// radio buttons belong to the window but lie over the panel, which holds
// Button2.
inline constexpr WindowLayout MainWindowLayout{MainWindowTitle, 162, 311, layout_detail::MainWindowControls};

// The template dialog, designed at TemplateDialogDotsPerInch; each front end
// scales it to the screen's density.
inline constexpr WindowLayout TemplateDialogLayout{"Строка", 428, 74, layout_detail::TemplateDialogControls};
inline constexpr double TemplateDialogDotsPerInch = 125.0;

}  // namespace korvalen::ui
