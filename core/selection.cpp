/*
 * Builds the texts shown or copied from a SelectionState: the clipboard line, the settings
 * summary, the template dialog's preview and the model caption. Every join goes through
 * AppendSeparator, so parts stay one blank apart whether or not the text before them ends in a
 * blank.
 */
#include "core/selection.h"

#include "core/catalogue.h"
#include "core/integer_text.h"
#include "core/random.h"

namespace korvalen {

void AppendSeparator(std::string& line) {
    // "abc" becomes "abc ", while "abc " and "" are left as they are. An empty template therefore
    // never leaves a leading blank.
    if (!line.empty() && line.back() != ' ') line += ' ';
}

std::string ComposeLine(std::string_view templateText, std::optional<std::int32_t> remap,
                        std::optional<std::int32_t> angle, std::string_view modelName) {
    std::string line(templateText);
    // The remap comes before the angle, and an absent number leaves no blank. Template "t", remap
    // 5, no angle and model "M" give "t 5 M".
    for (const auto& number : {remap, angle}) {
        if (!number) continue;
        AppendSeparator(line);
        line += WriteInteger(*number);
    }
    AppendSeparator(line);
    line += modelName;
    return line;
}

std::string BuildClipboardLine(const SelectionState& state, RandomGenerator& random) {
    std::optional<std::int32_t> remap;
    // A random choice draws on every call, whether or not the number is
    // written, so a hint preview and a copy use the generator alike.
    const std::int32_t resolved =
        state.RemapChoice == RemapRandom ? RandomInteger(random, 0, RemapCount - 1) : state.RemapChoice;
    // RemapEmpty leaves the number out for any choice, random included, even though a draw was
    // already made.
    if (!state.RemapEmpty) remap = resolved;
    std::optional<std::int32_t> angle;
    if (!state.AngleEmpty) angle = state.Angle;
    return ComposeLine(state.Template, remap, angle, ModelName(state.CurrentModel));
}

std::string SettingsSummary(const SelectionState& state) {
    std::string summary = "Шаблон = ";
    // The summary's three lines are joined by CR LF, and an empty template is shown by the word
    // instead of nothing.
    summary += state.Template.empty() ? std::string("пусто") : state.Template;
    summary += "\r\nЦвет = ";
    if (state.RemapEmpty) {
        summary += "пусто";
    } else if (state.RemapChoice == RemapRandom) {
        summary += "случайный";
    } else {
        summary += WriteInteger(state.RemapChoice);
    }
    summary += "\r\nУгол = ";
    summary += state.AngleEmpty ? std::string("пусто") : WriteInteger(state.Angle);
    return summary;
}

bool IsRandomRemapText(std::string_view text) {
    constexpr std::string_view Word = "RND";
    // A length other than three fails before any letter is compared, so "RN" and "RNDX" are
    // rejected.
    if (text.size() != Word.size()) return false;
    for (std::size_t i = 0; i < Word.size(); ++i) {
        // Only a..z are upper-cased, never other letters.
        const char upper =
            text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (upper != Word[i]) return false;
    }
    return true;
}

std::string TemplatePreview(std::string_view templateText, std::string_view remapText,
                            std::string_view angleText, std::string_view modelName) {
    std::string preview(templateText);
    AppendSeparator(preview);
    // The box texts go in as typed. Since AppendSeparator adds nothing after a blank, template
    // "t", an empty remap, angle "90" and model "M" give "t 90 M".
    preview += IsRandomRemapText(remapText) ? std::string_view("случайный цвет") : remapText;
    AppendSeparator(preview);
    preview += angleText;
    AppendSeparator(preview);
    preview += modelName;
    return preview;
}

std::string ModelCaption(const SelectionState& state) {
    // The caption is the model number followed by its name in parentheses.
    std::string caption = "Модель № ";
    caption += WriteInteger(state.CurrentModel);
    caption += " (";
    caption += ModelName(state.CurrentModel);
    caption += ")";
    return caption;
}

}  // namespace korvalen
