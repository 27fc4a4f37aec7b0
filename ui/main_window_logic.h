#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/random.h"
#include "core/random_choice.h"
#include "core/selection.h"
#include "ui/main_window_view.h"
#include "ui/model_pictures.h"
#include "ui/settings_store.h"

namespace korvalen::ui {

// Virtual-key codes, as Windows numbers them; a front end reports its keys in
// these, letters by the physical key ('A'..'Z').
namespace vk {
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t PageUp = 0x21;
inline constexpr std::uint16_t PageDown = 0x22;
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t F1 = 0x70;
}  // namespace vk

// The modifier keys held with a key, as a set of these bits.
enum KeyModifier : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModWin = 8 };

// Windows makes a key pressed with Alt a system key: the window's key handler
// sees it, and no control types its character. Alt with Ctrl is how Windows
// reports AltGr, which types.
constexpr bool IsSystemKey(unsigned modifiers) {
    return (modifiers & (ModAlt | ModCtrl)) == ModAlt;
}

// Which control has the keyboard focus, as far as the key table cares.
enum class Focused { AngleBox, Other };

// A place on the window's surface, in its client coordinates.
struct PaintPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const PaintPoint&) const = default;
};

// A rectangle whose right and bottom edges lie just outside it.
struct PaintRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool operator==(const PaintRect&) const = default;
};

// What a paint of the window's surface shows, and where: the grey box with
// its black frame, the picture of Model in it, and Name beside it. Without
// pictures there is no box and no picture, only the name.
struct ModelView {
    std::int32_t Model = 1;
    std::string_view Name;
    std::optional<PaintRect> Box;
    PaintPoint PictureAt;  // the picture's top left corner
    PaintPoint NameAt;     // the name's top left corner
};

// How often each control's handler has run: the view's contract holds every
// front end to one report for each change the user makes.
struct HandlerCalls {
    int TrackBar1Change = 0;
    int ComboBoxEx1Change = 0;
    int ComboBox1Change = 0;
    int RadioButtonClick = 0;
    int Button1Click = 0;
    int Button2Click = 0;
    int SpeedButton1Click = 0;
};

// What TForm1's handlers decide, for any front end. It owns SelectionState,
// RecentPicks, the random generator and the flags UpdatingControls and
// FocusPending, and drives its view through MainWindowView (whose contract
// it relies on). The pictures are the set it is given, whose messages it
// shows; Settings.ini is read and written through the store it is given.
class MainWindowLogic {
public:
    MainWindowLogic(MainWindowView& view, ModelPictures& pictures, std::unique_ptr<SettingsStore> settings,
                    std::string programDir, std::uint32_t seed);

    const SelectionState& State() const { return state_; }
    const RecentPicks& Recent() const { return recentPicks_; }
    bool UpdatingControls() const { return updatingControls_; }
    bool FocusPending() const { return focusPending_; }
    const HandlerCalls& Calls() const { return calls_; }

    // FormCreate: the creation sequence, once, after the controls exist.
    void InitialiseMainWindow();
    // Frees the pictures and saves the settings; only the first call acts.
    void FormDestroy();
    void FormKeyDown(std::uint16_t virtualKey, unsigned modifiers, Focused focused);
    // Client coordinates over the window's own surface, not over a control.
    void FormMouseMove(std::int32_t x, std::int32_t y);
    ModelView FormPaint();
    // The text the control's hint would show now, for a screen reader, which
    // reads it without the pointer: the line Button1 would copy (drawn from a
    // copy of the generator, so that asking changes no later draw), the
    // settings summary, and the picture's caption for the window.
    std::string HintNow(HintOf control) const;

    void TrackBar1Change(std::int32_t position);
    void ComboBoxEx1Change(std::int32_t selectedIndex);
    void ComboBox1Change(std::string_view text);
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button1Click();
    void Button1MouseMove();
    void Button2Click();
    void Button3Click();
    void Button3MouseMove();
    void SpeedButton1Click();
    void ShowAbout();
    void EditTemplate();

private:
    void LoadSettings();
    void SaveSettings();
    // The list's selection and ComboBoxEx1Change after it, once, whether or
    // not the index changed.
    void SelectRemap(std::int32_t index);

    MainWindowView& view_;
    ModelPictures& pictures_;
    std::string programDir_;
    std::uint32_t seed_;
    RandomGenerator random_;
    SelectionState state_;
    std::unique_ptr<SettingsStore> settings_;
    RecentPicks recentPicks_;
    bool updatingControls_ = false;  // the program itself is moving a control
    bool focusPending_ = false;      // the first paint gives the slider the focus
    bool destroyed_ = false;
    bool keepSettingsFile_ = false;  // it could not be read at the start
    HandlerCalls calls_;
    WindowPlace loadedPlace_;  // saved where the view never learns its place
};

// The About box's text: nine lines joined by CR LF.
std::string AboutText();

// The warning at the start when Settings.ini is there but could not be read:
// the file's full path, the reason, and either that the file is left as it
// is, or, where a save goes to a file of the user's own instead, that file.
std::string UnreadableSettingsText(std::string_view path, std::string_view reason,
                                   std::string_view savedTo = {});
// The warning at the start when the settings' folder may not be used (another
// user owns it or may write in it, or there is no user folder): where the
// settings would have been saved, if known, and why they are not.
std::string RefusedSettingsText(std::string_view path, std::string_view reason);
// The reason given for a file over the size the program reads.
std::string TooLargeReason();

}  // namespace korvalen::ui
