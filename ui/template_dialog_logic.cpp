#include "ui/template_dialog_logic.h"

#include "core/cp1251.h"
#include "core/integer_text.h"
#include "ui/main_window_logic.h"

namespace korvalen::ui {
namespace {

// A box's text read once, for the checks and for the entry alike.
struct BoxReading {
    bool Empty = true;
    bool Random = false;                 // the remap's "RND"
    std::optional<std::int32_t> Number;  // nothing where the text does not read
};

BoxReading ReadBox(std::string_view text, bool takesRandom) {
    if (text.empty()) return {};
    if (takesRandom && IsRandomRemapText(text)) return {false, true, std::nullopt};
    return {false, false, ReadInteger(text)};
}

struct BoxReadings {
    BoxReading Remap;
    BoxReading Angle;
};

BoxReadings ReadBoxes(const TemplateTexts& texts) {
    return {ReadBox(texts.Remap, true), ReadBox(texts.Angle, false)};
}

// A number that does not read is 0: the checks have refused it before.
TemplateEntry EntryOf(const TemplateTexts& texts, const BoxReadings& read) {
    TemplateEntry entry;
    entry.Template = texts.Template;
    entry.RemapEmpty = read.Remap.Empty;
    if (read.Remap.Empty) {
        entry.RemapIndex = RemapNone;
    } else {
        entry.RemapIndex = read.Remap.Random ? RemapRandom : read.Remap.Number.value_or(0);
    }
    entry.AngleEmpty = read.Angle.Empty;
    if (!read.Angle.Empty) entry.Angle = read.Angle.Number.value_or(0);
    entry.AngleText = texts.Angle;
    return entry;
}

}  // namespace

TemplateTexts TemplateDialogLogic::InitialTexts(const SelectionState& state) {
    TemplateTexts texts;
    texts.Template = state.Template;
    if (!state.RemapEmpty)
        texts.Remap = state.RemapChoice == RemapRandom ? "RND" : std::to_string(state.RemapChoice);
    if (!state.AngleEmpty) texts.Angle = std::to_string(state.Angle);
    return texts;
}

TemplateVerdict TemplateDialogLogic::Check(const TemplateTexts& texts) {
    const auto reject = [](std::string message, TemplateBox box) {
        return TemplateVerdict{
            std::nullopt, {std::move(message), std::string(ErrorCaption), IconWarning}, box};
    };
    const BoxReadings read = ReadBoxes(texts);
    if (!read.Remap.Empty && !read.Remap.Random) {
        if (!read.Remap.Number) return reject("Неверное число", TemplateBox::Edit2);
        if (!IsRemapNumber(*read.Remap.Number))
            return reject("Цвет должен быть в\r\n диапазоне [0..35]", TemplateBox::Edit2);
    }
    if (!read.Angle.Empty) {
        if (!read.Angle.Number) return reject("Неверное число", TemplateBox::Edit3);
        if (!IsAngle(*read.Angle.Number))
            return reject("Угол должен быть в\r\n диапазоне [0..359]", TemplateBox::Edit3);
    }
    return {EntryOf(texts, read), {}, TemplateBox::Edit1};
}

DialogMessage TemplateDialogLogic::Help(const TemplateTexts& texts, std::string_view dialogModelName) {
    return {"<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\n" +
                TemplatePreview(texts.Template, texts.Remap, texts.Angle, dialogModelName),
            "В буфере обмена будет:", IconInformation};
}

TemplateEntry TemplateDialogLogic::ReadEntry(const TemplateTexts& texts) {
    return EntryOf(texts, ReadBoxes(texts));
}

TemplateDialogLogic::TemplateDialogLogic(TemplateTexts initial, std::string dialogModelName)
    : initial_(std::move(initial)), dialogModelName_(std::move(dialogModelName)) {}

void TemplateDialogLogic::FormCreate(TemplateDialogView& view) {
    view_ = &view;
    view_->SetBoxText(TemplateBox::Edit1, initial_.Template);
    view_->SetBoxText(TemplateBox::Edit2, initial_.Remap);
    view_->SetBoxText(TemplateBox::Edit3, initial_.Angle);
    // Selected, as a dialog gives the focus to a box, so typing replaces the template.
    view_->FocusBox(TemplateBox::Edit1);
}

void TemplateDialogLogic::FormShow() {
    const ScreenRect frame = view_->DialogFrame();
    const ScreenRect centred = CentredOn(view_->OwnerFrame(), frame);
    const ScreenRect place = FitIntoWorkArea(centred, view_->WorkAreaOf(centred));
    if (place.Left != frame.Left || place.Top != frame.Top) view_->MoveDialog(place.Left, place.Top);
}

void TemplateDialogLogic::FormKeyDown(std::uint16_t virtualKey) {
    // Other keys, Enter among them, are the controls' and the default button's.
    if (virtualKey == vk::Escape) Cancel();
}

void TemplateDialogLogic::FormClose() {
    Cancel();
}

void TemplateDialogLogic::EditChange(TemplateBox box, std::string_view text, std::size_t caret) {
    const std::string fitted = FitToCp1251(text);
    if (fitted == text) return;
    // A character outside the basic plane is two units in the box and one
    // '?' after it, so the caret's old place would be one on per such
    // character before it. Found first: text may be the box's own, which
    // the new text replaces.
    const std::size_t fittedCaret = FittedCaret(text, caret);
    view_->SetBoxText(box, fitted);
    view_->PlaceCaret(box, fittedCaret);
}

std::size_t TemplateDialogLogic::FittedCaret(std::string_view text, std::size_t caret) {
    // The boxes' texts are UTF-8 as the toolkits give them: a lead byte says
    // how long its character is, and four bytes are two UTF-16 units.
    std::size_t units = 0, characters = 0;
    for (std::size_t at = 0; at < text.size() && units < caret; ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        at += length;
        units += length == 4 ? 2 : 1;
    }
    return characters;
}

void TemplateDialogLogic::Button1Click() {
    if (ended_) return;
    const TemplateTexts texts = view_->Texts();
    const TemplateVerdict verdict = Check(texts);
    if (!verdict.Accepted) {
        view_->ShowMessage(verdict.Message.Text, verdict.Message.Caption, verdict.Message.Icon);
        // Selected, so typing replaces the wrong entry.
        view_->FocusBox(verdict.Focus);
        return;
    }
    result_ = texts;
    ended_ = true;
    view_->EndDialog();
}

void TemplateDialogLogic::Button2Click() {
    Cancel();
}

void TemplateDialogLogic::Button3Click() {
    const DialogMessage help = Help(view_->Texts(), dialogModelName_);
    view_->ShowMessage(help.Text, help.Caption, help.Icon);
}

void TemplateDialogLogic::Cancel() {
    if (ended_) return;
    ended_ = true;
    view_->EndDialog();
}

}  // namespace korvalen::ui
