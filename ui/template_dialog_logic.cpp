#include "ui/template_dialog_logic.h"

#include "core/integer_text.h"

namespace korvalen::ui {

TemplateTexts TemplateDialogLogic::InitialTexts(const SelectionState& state) {
    TemplateTexts texts;
    texts.Template = state.Template;
    if (!state.RemapEmpty)
        texts.Remap = state.RemapChoice == RemapRandom ? "RND" : std::to_string(state.RemapChoice);
    if (!state.AngleEmpty) texts.Angle = std::to_string(state.Angle);
    return texts;
}

TemplateVerdict TemplateDialogLogic::Button1Click(const TemplateTexts& texts) {
    const auto reject = [](std::string message, TemplateBox box) {
        return TemplateVerdict{
            std::nullopt, {std::move(message), std::string(ErrorCaption), IconWarning}, box};
    };
    if (!texts.Remap.empty() && !IsRandomRemapText(texts.Remap)) {
        const auto value = ReadInteger(texts.Remap);
        if (!value) return reject("Неверное число", TemplateBox::Edit2);
        if (*value < 0 || *value > 35)
            return reject("Цвет должен быть в\r\n диапазоне [0..35]", TemplateBox::Edit2);
    }
    if (!texts.Angle.empty()) {
        const auto value = ReadInteger(texts.Angle);
        if (!value) return reject("Неверное число", TemplateBox::Edit3);
        if (*value < 0 || *value >= 360)
            return reject("Угол должен быть в\r\n диапазоне [0..359]", TemplateBox::Edit3);
    }
    return {ReadEntry(texts), {}, TemplateBox::Edit1};
}

DialogMessage TemplateDialogLogic::Button3Click(const TemplateTexts& texts,
                                                std::string_view dialogModelName) {
    return {"<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\n" +
                TemplatePreview(texts.Template, texts.Remap, texts.Angle, dialogModelName),
            "В буфере обмена будет:", IconInformation};
}

TemplateEntry TemplateDialogLogic::ReadEntry(const TemplateTexts& texts) {
    TemplateEntry entry;
    entry.Template = texts.Template;
    entry.RemapEmpty = texts.Remap.empty();
    if (entry.RemapEmpty) {
        entry.RemapIndex = RemapNone;
    } else {
        entry.RemapIndex =
            IsRandomRemapText(texts.Remap) ? RemapRandom : ReadInteger(texts.Remap).value_or(0);
    }
    entry.AngleEmpty = texts.Angle.empty();
    if (!entry.AngleEmpty) entry.Angle = ReadInteger(texts.Angle).value_or(0);
    entry.AngleText = texts.Angle;
    return entry;
}

}  // namespace korvalen::ui
