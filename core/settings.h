#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/selection.h"

namespace korvalen {

// The main window's top-left corner on the screen.
struct WindowPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 600;

    bool operator==(const WindowPlace&) const = default;
};

struct LoadedSettings {
    bool FileFound = false;  // false: the window warns that the file is missing
    SelectionState State;
    WindowPlace Place;
};

// fileBytes is the whole file, in code page 1251 or in UTF-16 after its mark,
// or nothing when there is none to read. Values that are missing, do not read
// or are out of range take their defaults silently.
LoadedSettings LoadSettings(std::optional<std::string_view> fileBytes, SelectionState state);

// The file's new bytes: the old ones with the program's keys written into
// them. place is nothing while the window is maximised, which keeps the last
// normal place in the file.
std::string SaveSettings(std::string_view oldFileBytes, const SelectionState& state,
                         std::optional<WindowPlace> place);

// Console mode reads only the template, the angle and the two empty flags;
// everything else is drawn at random there.
SelectionState LoadConsoleSettings(std::optional<std::string_view> fileBytes, SelectionState state);

}  // namespace korvalen
