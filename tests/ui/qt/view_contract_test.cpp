// The view's contract, kept by the Qt window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "tests/ui/view_contract.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

// Lets the shared ViewContract typed suite drive the Qt main window. Each User* method goes
// through a widget as a user would, and the queries read widget state back.
class QtDriver : public WindowTest {
public:
    void TestBody() override {}

    // Closes any open window first, so each call starts from the given settings on a fresh window.
    // owner_ keeps that window's address, so Shown can compare message owners with it even after
    // the window is closed.
    void Open(const std::string& settings) {
        Close();
        WriteSettings(settings);
        window_ = &WindowTest::Open();
        owner_ = window_;
        ShowActive();
    }
    MainWindowLogic& Logic() { return Form().Logic(); }
    MainWindowView& View() { return Form().View(); }
    int Redraws() { return Form().RedrawRequests(); }
    int Slider() { return Controls().TrackBar1->value(); }
    int Remap() { return Controls().ComboBoxEx1->currentIndex(); }
    std::string AngleText() { return Controls().ComboBox1->currentText().toStdString(); }
    // Returns 1 to 3 for the checked radio button, or 0 when none is checked.
    int CheckedRadio() {
        const QRadioButton* radios[] = {Controls().RadioButton1, Controls().RadioButton2,
                                        Controls().RadioButton3};
        for (int i = 0; i < 3; ++i) {
            if (radios[i]->isChecked()) return i + 1;
        }
        return 0;
    }

    void UserStepsSliderRight() { QTest::keyClick(Controls().TrackBar1, Qt::Key_Right); }
    // By the arrow keys on the closed list, as a user picks without the mouse.
    void UserPicksRemap(int index) {
        // Moves with Down or Up one item at a time, so every index in between is passed through,
        // as with a real keyboard.
        QComboBox* list = Controls().ComboBoxEx1;
        list->setFocus();
        while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
    }
    void UserTypesAngle(std::string_view keys) {
        QComboBox* box = Controls().ComboBox1;
        box->setFocus();
        // Selecting the current text first makes the first typed key replace it. A '\b' in the
        // input becomes Backspace.
        box->lineEdit()->selectAll();
        for (const char key : keys) {
            if (key == '\b') {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else {
                QTest::keyClick(box, key);
            }
        }
    }
    void UserClicksRadio(int mode) {
        QRadioButton* radios[] = {Controls().RadioButton1, Controls().RadioButton2, Controls().RadioButton3};
        // mode is 1-based, matching what CheckedRadio returns.
        radios[mode - 1]->click();
    }
    void UserClicksCopy() { Controls().Button1->click(); }
    void FocusSlider() { Controls().TrackBar1->setFocus(); }
    // The named keys map to Qt codes. Any other value is sent as a Qt key code, with its
    // lower-cased character as text. For example, 'A' goes as Key_A with text "a".
    void PressKey(std::uint16_t key) {
        switch (key) {
            case vk::PageDown: Press(Qt::Key_PageDown); break;
            case vk::PageUp: Press(Qt::Key_PageUp); break;
            case vk::F1: Press(Qt::Key_F1); break;
            case vk::Escape: Press(Qt::Key_Escape); break;
            default: Press(key, Qt::NoModifier, 0, QString(QChar(key).toLower())); break;
        }
    }
    std::vector<std::string> Clipboard() {
        std::vector<std::string> lines;
        for (const QString& line : clipboard_) lines.push_back(line.toStdString());
        return lines;
    }
    int Messages() { return static_cast<int>(messages_.size()); }
    void UserClicksRandom() { Controls().Button2->click(); }
    void FocusButton(std::string_view name) {
        Form()
            .findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
            ->setFocus();
    }
    void PressEnter() { Press(Qt::Key_Return); }
    // Each contract modifier bit is translated to its Qt modifier, and the key is sent with no
    // text.
    void PressKeyWith(std::uint16_t key, unsigned modifiers) {
        Qt::KeyboardModifiers held;
        if (modifiers & ModAlt) held |= Qt::AltModifier;
        if (modifiers & ModCtrl) held |= Qt::ControlModifier;
        if (modifiers & ModShift) held |= Qt::ShiftModifier;
        Press(key, held);
    }
    // True once UserClosesWindow has dropped the window, or while the window is hidden.
    bool Closed() { return !window_ || !window_->isVisible(); }
    bool Minimised() { return Form().windowState() & Qt::WindowMinimized; }
    WindowPlace Place() { return {Form().x(), Form().y()}; }
    void UserMovesWindow(WindowPlace place) { Form().move(place.Left, place.Top); }
    void ClipboardFails() { clipboardWorks_ = false; }
    // Leaves the settings file with owner read permission only.
    void MakeSettingsReadOnly() {
        std::filesystem::permissions(SettingsFile(), std::filesystem::perms::owner_read);
    }
    void UserClosesWindow() {
        Close();
        window_ = nullptr;
    }
    std::string SavedSettings() {
        // Closes the window first, so the file is read after anything the window writes when it
        // closes.
        UserClosesWindow();
        return ReadSettings();
    }
    // Each entry also records whether the box's owner was the window opened last.
    std::vector<ui::test::ShownBox> Shown() {
        std::vector<ui::test::ShownBox> shown;
        for (const ShownMessage& message : messages_) {
            shown.push_back({message.Text.toStdString(), message.Caption.toStdString(),
                             static_cast<MessageIcon>(message.Icon), message.Owner == owner_});
        }
        return shown;
    }
    std::string SettingsFilePath() { return SettingsFile(); }
    std::string ProgramFileName() {
        // Returns only the executable's file name, without its directory.
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    }

private:
    TForm1* window_ = nullptr;  // while it lives
    const QWidget* owner_ = nullptr;
};

}  // namespace
}  // namespace korvalen::ui::qt::test

namespace korvalen::ui::test {
// Runs every ViewContract test with this driver, under the Qt prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ViewContract, qt::test::QtDriver);
}  // namespace korvalen::ui::test
