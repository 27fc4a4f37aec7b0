#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/random.h"

namespace korvalen {

inline constexpr std::int32_t RemapCount = 36;   // remap numbers 0..35
inline constexpr std::int32_t RemapRandom = 36;  // a fresh random remap in every line
inline constexpr std::int32_t RemapNone = 37;
inline constexpr std::int32_t AngleCount = 360;  // angles 0..359

// A remap number the game has (not the random or the empty choice).
constexpr bool IsRemapNumber(std::int32_t value) {
    return value >= 0 && value < RemapCount;
}
constexpr bool IsAngle(std::int32_t value) {
    return value >= 0 && value < AngleCount;
}

enum SearchModes : std::int32_t { SearchFast = 1, SearchSlow = 2, SearchAny = 3 };

// Everything the user has chosen. Writers keep CurrentModel in 1..64,
// RemapChoice in 0..37, Angle in 0..359 and SearchMode in 1..3.
struct SelectionState {
    std::string ProgramDir;  // ends in '/'
    std::string Template;    // UTF-8
    std::int32_t CurrentModel = 1;
    std::int32_t RemapChoice = 0;
    bool RemapEmpty = false;
    std::int32_t Angle = 0;
    bool AngleEmpty = false;
    std::int32_t SearchMode = SearchFast;

    bool operator==(const SelectionState&) const = default;
};

// One blank after a non-empty line that does not already end in one.
void AppendSeparator(std::string& line);

// The one composition rule shared by the clipboard line and the console line:
// template, remap, angle and model joined by single blanks, parts that are
// absent left out, no terminator.
std::string ComposeLine(std::string_view templateText, std::optional<std::int32_t> remap,
                        std::optional<std::int32_t> angle, std::string_view modelName);

// Draws a remap when RemapChoice is RemapRandom, on every call.
std::string BuildClipboardLine(const SelectionState& state, RandomGenerator& random);

std::string SettingsSummary(const SelectionState& state);

// "RND" in any case of its Latin letters (rnd, Rnd), the random remap's word.
bool IsRandomRemapText(std::string_view text);

// What the template dialog's help shows for its boxes as they stand,
// unchecked: template, remap ("случайный цвет" for random), angle and model
// joined by the single-blank rule.
std::string TemplatePreview(std::string_view templateText, std::string_view remapText,
                            std::string_view angleText, std::string_view modelName);
std::string ModelCaption(const SelectionState& state);

}  // namespace korvalen
