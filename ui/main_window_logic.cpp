/*
 * Holds the main window's behaviour apart from its widgets. MainWindowLogic keeps the selection
 * state and answers each control's events. It reaches the window only through MainWindowView, the
 * pictures through ModelPictures and the settings file through SettingsStore. InitialiseMainWindow
 * must run first: it seeds the generator, loads settings and pictures, and sets the controls.
 * FormDestroy frees the pictures and saves settings, once. While updatingControls_ is set, the
 * handlers that the logic's own calls to the view trigger leave the model and remap choice
 * unchanged.
 */
#include "ui/main_window_logic.h"

#include "core/catalogue.h"
#include "core/integer_text.h"
#include "core/settings.h"
#include "korvalen_version.h"
#include "platform/files.h"
#include "ui/template_dialog_logic.h"

namespace korvalen::ui {

// The about box text, lines parted by CR LF, with the version joined in at compile time.
std::string AboutText() {
    return "Korvalen " KORVALEN_VERSION_SHOWN
           "\r\n"
           "Автор: Korvalen contributors\r\n"
           "26.06.2008\r\n"
           "E-mail: korvalen@example.org\r\n"
           "E-mail: support@example.org\r\n"
           "Сделано в России.\r\n"
           "\r\n"
           "Скачано с https://korvalen.example.org/\r\n"
           "Наш форум https://forum.example.org/korvalen";
}

// Shifting right by 20 gives whole mebibytes, rounded down; a limit of 4194304 bytes shows as 4.
std::string TooLargeReason() {
    return "файл больше " + std::to_string(platform::ProfileFileLimit >> 20) +
           " МБ: такой большой файл настроек программа не читает";
}

// The warning for a settings file that exists but was not read. An empty savedTo says this
// session's changes are lost; otherwise it names the file that will receive them.
std::string UnreadableSettingsText(std::string_view path, std::string_view reason, std::string_view savedTo) {
    // Windows ends its words with a full stop, which the brackets would double.
    if (reason.ends_with('.')) reason.remove_suffix(1);
    std::string text = "Не удалось прочитать файл настроек\r\n";
    text += path;
    text += "\r\n(";
    text += reason;
    text += ").\r\n\r\nПрограмма работает с настройками по умолчанию. ";
    if (savedTo.empty()) {
        text +=
            "Этот файл при выходе не будет перезаписан, поэтому изменения настроек за этот сеанс не "
            "сохранятся.";
    } else {
        text += "Настройки этого сеанса при выходе будут сохранены в файл\r\n";
        text += savedTo;
        text += ".";
    }
    return text;
}

// The warning for a settings file that is refused. An empty path means there is no file to save to
// at all.
std::string RefusedSettingsText(std::string_view path, std::string_view reason) {
    std::string text;
    if (path.empty()) {
        text = "Настройки не сохраняются: ";
        text += reason;
        text += ".";
    } else {
        text = "Файл настроек\r\n";
        text += path;
        text += "\r\nне используется (";
        text += reason;
        text += ").";
    }
    text +=
        "\r\n\r\nПрограмма работает с настройками по умолчанию. Настройки этого сеанса при выходе не "
        "сохранятся.";
    return text;
}

// view and pictures are held by reference and must outlive the logic; the settings store is owned.
MainWindowLogic::MainWindowLogic(MainWindowView& view, ModelPictures& pictures,
                                 std::unique_ptr<SettingsStore> settings, std::string programDir,
                                 std::uint32_t seed)
    : view_(view),
      pictures_(pictures),
      programDir_(std::move(programDir)),
      seed_(seed),
      settings_(std::move(settings)) {}

void MainWindowLogic::InitialiseMainWindow() {
    // Reseeding here means a given seed replays the same random picks and lines.
    random_.seed(seed_);
    recentPicks_ = InitialRecentPicks(random_);

    state_ = SelectionState{};
    state_.ProgramDir = programDir_;
    // FormPaint gives the track bar focus on the first paint.
    focusPending_ = true;

    // The store is asked for the file in ProgramDir, so that must be set first. state_, just
    // reset, goes in as the loader's starting values.
    LoadSettings();

    // Checking runs the button's handler, which sets the same mode.
    view_.CheckRadioButton(state_.SearchMode);

    // Each message in its own box, all before the window shows.
    pictures_.LoadPictures(state_.ProgramDir, state_.CurrentModel, [this](const PictureMessage& message) {
        view_.ShowMessage(message.Text, message.Caption, message.Icon);
    });

    // The remap list starts with no selection, so setting it always runs
    // ComboBoxEx1Change, which here only recomputes RemapEmpty.
    updatingControls_ = true;
    // The change handler this triggers only redraws, because the flag is set.
    view_.SetTrackBarPosition(state_.CurrentModel);
    SelectRemap(state_.RemapChoice);
    // An empty angle shows as empty text, not as the stored number.
    view_.SetAngleText(state_.AngleEmpty ? std::string() : std::to_string(state_.Angle));
    updatingControls_ = false;
}

void MainWindowLogic::LoadSettings() {
    const SettingsLoad start = settings_->Load(state_.ProgramDir);
    const std::string& path = start.ReadPath;
    // A missing file only warns: defaults are used and saving at exit stays allowed.
    if (start.File.Outcome == platform::ProfileFile::Missing) {
        view_.ShowMessage("Файл Settings.ini не найден", ErrorCaption, IconWarning);
    } else if (start.File.Outcome == platform::ProfileFile::Refused) {
        // Nothing was read there, and nothing is to be written there.
        keepSettingsFile_ = true;
        view_.ShowMessage(RefusedSettingsText(start.WritePath, start.File.Reason), ErrorCaption, IconWarning);
    } else if (start.File.Outcome != platform::ProfileFile::Read) {
        // Saving over it would replace the user's choices with the defaults.
        // A save that goes to a file of the user's own (this one only gave
        // the first values) harms nothing, and without it nothing would ever
        // be saved.
        keepSettingsFile_ = start.WritePath == path;
        // TooLarge gets the size-limit text; other outcomes bring their own reason. The third
        // argument is empty when nothing will be saved.
        view_.ShowMessage(
            UnreadableSettingsText(
                path,
                start.File.Outcome == platform::ProfileFile::TooLarge ? TooLargeReason() : start.File.Reason,
                keepSettingsFile_ ? std::string_view() : std::string_view(start.WritePath)),
            ErrorCaption, IconWarning);
    }
    const bool read = start.File.Outcome == platform::ProfileFile::Read;
    // Only a fully read file's bytes reach the parser; in every other case it gets nullopt.
    const LoadedSettings loaded = korvalen::LoadSettings(
        read ? std::optional<std::string_view>(start.File.Bytes) : std::nullopt, state_);
    state_ = loaded.State;
    // Kept for the save at exit, in case the window's place is then unknown.
    loadedPlace_ = loaded.Place;
    view_.MoveWindow(loaded.Place);
}

void MainWindowLogic::FormDestroy() {
    // A second call neither frees the pictures nor saves again.
    if (destroyed_) return;
    destroyed_ = true;
    pictures_.FreePictures();
    SaveSettings();
}

void MainWindowLogic::SaveSettings() {
    // The start said so already: this run's settings are not saved.
    if (keepSettingsFile_) return;
    // Foreign sections are kept by editing the file as it is.
    const std::optional<WindowPlace> place =
        view_.PlaceKnown() ? view_.CurrentPlace() : std::optional<WindowPlace>(loadedPlace_);
    // The store passes the callback the file's current text and writes back what the callback
    // returns.
    const SettingsSave saved = settings_->Save(
        [this, &place](std::string_view old) { return korvalen::SaveSettings(old, state_, place); });
    if (saved.Outcome == SettingsSave::FolderGone) {
        view_.ShowMessage("Каталог удалён!", ErrorCaption, IconWarning);
    } else if (saved.Outcome == SettingsSave::Failed) {
        view_.ShowErrorBox(saved.Error);
    }
}

void MainWindowLogic::TrackBar1Change(std::int32_t position) {
    ++calls_.TrackBar1Change;
    // The redraw happens either way; state changes only on the user's own moves.
    if (!updatingControls_) state_.CurrentModel = position;
    view_.RedrawModelView();
}

void MainWindowLogic::ComboBoxEx1Change(std::int32_t selectedIndex) {
    ++calls_.ComboBoxEx1Change;
    if (!updatingControls_) state_.RemapChoice = selectedIndex;
    // RemapEmpty is recomputed even while updating, so it always matches RemapChoice.
    state_.RemapEmpty = state_.RemapChoice == RemapNone;
}

void MainWindowLogic::SelectRemap(std::int32_t index) {
    view_.SetRemapIndex(index);
    // The handler is called directly, so RemapChoice and RemapEmpty follow index whether or not
    // the view raised a change.
    ComboBoxEx1Change(index);
}

void MainWindowLogic::ComboBox1Change(std::string_view text) {
    ++calls_.ComboBox1Change;
    // Empty text marks the angle empty but keeps the old Angle value.
    if (text.empty()) {
        state_.AngleEmpty = true;
        return;
    }
    state_.AngleEmpty = false;
    // A half-typed or invalid text leaves the last valid angle in force.
    const auto value = ReadInteger(text);
    // ReadInteger gives no value for text that is not a whole number.
    if (value && IsAngle(*value)) state_.Angle = *value;
}

void MainWindowLogic::RadioButton1Click() {
    ++calls_.RadioButtonClick;
    state_.SearchMode = SearchFast;
}
void MainWindowLogic::RadioButton2Click() {
    ++calls_.RadioButtonClick;
    state_.SearchMode = SearchSlow;
}
void MainWindowLogic::RadioButton3Click() {
    ++calls_.RadioButtonClick;
    state_.SearchMode = SearchAny;
}

void MainWindowLogic::Button1Click() {
    ++calls_.Button1Click;
    // Each copy draws from random_, so successive lines can differ.
    if (!view_.PutOnClipboard(BuildClipboardLine(state_, random_)))
        view_.ShowErrorBox("Cannot open clipboard");
}

void MainWindowLogic::Button1MouseMove() {
    view_.SetHint(HintOf::Button1, BuildClipboardLine(state_, random_));
}

void MainWindowLogic::Button2Click() {
    ++calls_.Button2Click;
    // The pick starts from the list's current index, not from RemapChoice.
    const RandomPick pick =
        PickRandomModel(state_.SearchMode, state_.CurrentModel, view_.RemapIndex(), recentPicks_, random_);
    // With updatingControls_ clear, the handlers these calls trigger store the pick in state_.
    view_.SetTrackBarPosition(pick.Model);
    SelectRemap(pick.Remap);
}

void MainWindowLogic::Button3Click() {
    EditTemplate();
}

void MainWindowLogic::Button3MouseMove() {
    view_.SetHint(HintOf::Button3, SettingsSummary(state_));
}

void MainWindowLogic::SpeedButton1Click() {
    ++calls_.SpeedButton1Click;
    ShowAbout();
}

void MainWindowLogic::ShowAbout() {
    view_.ShowMessage(AboutText(), "О программе", IconInformation);
}

void MainWindowLogic::EditTemplate() {
    // The dialog starts from the current template texts and the model's identifier.
    TemplateDialogLogic dialog(TemplateDialogLogic::InitialTexts(state_),
                               std::string(ModelName(state_.CurrentModel)));
    view_.RunTemplateDialog(dialog);
    // No result means the dialog was cancelled, and nothing changes.
    if (!dialog.Result()) return;
    const TemplateEntry entry = TemplateDialogLogic::ReadEntry(*dialog.Result());
    state_.Template = entry.Template;
    // The list follows, and ComboBoxEx1Change takes RemapChoice from it.
    state_.RemapEmpty = entry.RemapEmpty;
    SelectRemap(entry.RemapIndex);
    state_.AngleEmpty = entry.AngleEmpty;
    // An empty angle keeps the previous Angle.
    if (!entry.AngleEmpty) state_.Angle = entry.Angle;
    view_.SetAngleText(entry.AngleText);
}

void MainWindowLogic::FormMouseMove(std::int32_t x, std::int32_t y) {
    const PictureBoxSize box = pictures_.Box();
    // The hint shows only for x from 1 to MaxPictureWidth and y from 1 to PictureBoxHeight, both
    // ends included; elsewhere it is empty.
    const bool overPicture = x > 0 && x <= box.MaxPictureWidth && y > 0 && y <= box.PictureBoxHeight;
    view_.SetHint(HintOf::Form, overPicture ? ModelCaption(state_) : std::string());
}

std::string MainWindowLogic::HintNow(HintOf control) const {
    switch (control) {
        case HintOf::Button1: {
            // Built from a copy, so asking for the hint leaves random_ where it was.
            RandomGenerator draws = random_;
            return BuildClipboardLine(state_, draws);
        }
        case HintOf::Button3: return SettingsSummary(state_);
        case HintOf::Form: break;
    }
    return ModelCaption(state_);
}

void MainWindowLogic::FormKeyDown(std::uint16_t virtualKey, unsigned modifiers, Focused focused) {
    // PageUp, PageDown, Home and End are ignored while the angle box has focus.
    const bool angleBoxFocused = focused == Focused::AngleBox;
    const std::int32_t before = state_.CurrentModel;
    switch (virtualKey) {
        case vk::PageUp:
            // Clamped to 1..ModelCount: PageUp on model 1 changes nothing.
            if (!angleBoxFocused && state_.CurrentModel > 1) --state_.CurrentModel;
            break;
        case vk::PageDown:
            if (!angleBoxFocused && state_.CurrentModel < ModelCount) ++state_.CurrentModel;
            break;
        case vk::Home:
            if (!angleBoxFocused) state_.CurrentModel = 1;
            break;
        case vk::End:
            if (!angleBoxFocused) state_.CurrentModel = ModelCount;
            break;
        case vk::F1: ShowAbout(); return;
        case vk::Escape: view_.Minimise(); return;
        // The letter keys check a radio button, and its handler sets the mode.
        case 'A': view_.CheckRadioButton(SearchAny); return;
        case 'F': view_.CheckRadioButton(SearchFast); return;
        case 'S': view_.CheckRadioButton(SearchSlow); return;
        case 'R': Button2Click(); return;
        case 'C': Button1Click(); return;
        case 'X':
            // Only Alt alone with X closes; with Shift, Ctrl or Win also held, nothing happens.
            if ((modifiers & (ModShift | ModCtrl | ModAlt | ModWin)) == ModAlt) view_.Close();
            return;
        default: return;
    }
    // Unchanged, for example PageDown on the last model, nothing is set or redrawn.
    if (state_.CurrentModel == before) return;
    updatingControls_ = true;
    view_.SetTrackBarPosition(state_.CurrentModel);
    updatingControls_ = false;
    view_.RedrawModelView();
}

ModelView MainWindowLogic::FormPaint() {
    // The first paint moves focus to the track bar, once.
    if (focusPending_) {
        view_.FocusTrackBar();
        focusPending_ = false;
    }
    ModelView view;
    view.Model = state_.CurrentModel;
    view.Name = ModelName(state_.CurrentModel);
    const PictureBoxSize box = pictures_.Box();
    // With no picture for the model, Box and PictureAt keep their defaults.
    if (const auto picture = pictures_.SizeOf(view.Model)) {
        // From (1, 1) to (width, height), the far edges excluded.
        view.Box = PaintRect{1, 1, box.MaxPictureWidth, box.PictureBoxHeight};
        // Centred on the box measured from 0, not from its frame.
        view.PictureAt = {box.MaxPictureWidth / 2 - picture->Width / 2,
                          box.PictureBoxHeight / 2 - picture->Height / 2};
    }
    // The name sits 10 pixels right of the picture box, picture or not.
    view.NameAt = {box.MaxPictureWidth + 10, 10};
    return view;
}

}  // namespace korvalen::ui
