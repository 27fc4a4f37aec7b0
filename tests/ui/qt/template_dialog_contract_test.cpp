// The template dialog's contract, kept by the Qt dialog.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "tests/ui/template_dialog_contract.h"
#include "ui/qt/template_dialog.h"
#include "ui_template_dialog.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

using ui::test::DialogFrames;
using ui::test::DialogKey;
using ui::test::OwnerPlace;

// Converts a Qt rectangle to the contract's ScreenRect, whose third and fourth fields are the
// exclusive right and bottom edges, computed as left plus width and top plus height. For example,
// a rect at (10, 20) of size 100×50 gives {10, 20, 110, 70}, where QRect::right() would give 109.
ScreenRect Rect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Lets the shared TemplateDialogContract typed suite drive the Qt dialog. PlaceOwner opens the
// main window through the fixture, and Run shows one dialog modally. The User* and query methods
// reach that dialog through dialog_, which is set only while Run is executing.
class QtDialogDriver : public WindowTest {
public:
    // Overriding the pure virtual TestBody lets the driver be constructed as a plain object, so
    // the suite can use the fixture helpers.
    void TestBody() override {}

    // Writes the Left position for the place: -150 for LeftOfScreen, 300 for Middle and 0
    // otherwise. Top is always 150.
    void PlaceOwner(OwnerPlace place) {
        // A window already open at the same place is kept, so consecutive Run calls share one main
        // window.
        if (opened_ && place_ == place) return;
        // The position is written to the settings before Open, so a different place only takes
        // effect on a fresh window.
        if (opened_) Close();
        place_ = place;
        const int left = place == OwnerPlace::LeftOfScreen ? -150 : place == OwnerPlace::Middle ? 300 : 0;
        WriteSettings("[Position]\r\nLeft=" + std::to_string(left) + "\r\nTop=150\r\n");
        Open();
        ShowActive();
        opened_ = true;
        // RightEdge depends on the screen and frame widths, so the window is moved once shown. For
        // example, a work area starting at 0 and 1920 wide, with a frame 500 wide, gives x = 1420.
        if (place == OwnerPlace::RightEdge) {
            const QRect work = Form().screen()->availableGeometry();
            Form().move(work.left() + work.width() - Form().frameGeometry().width(), Form().y());
        }
    }

    // Acts from a timer, which the dialog's own loop runs; a dialog left
    // open is cancelled after a while, so no test can hang.
    std::optional<TemplateTexts> Run(const TemplateTexts& initial, const std::function<void()>& act) {
        // With no window yet, opens one at the last requested place, which is Middle by default.
        if (!opened_) PlaceOwner(place_);
        // Cleared so that Messages() reports only the boxes this dialog shows.
        messages_.clear();
        // The result is read from the logic object after exec returns, not from the dialog.
        TemplateDialogLogic logic(initial, "TAXI");
        TForm2 dialog(&Form(), logic);
        // Points at a stack object, so it is reset once exec returns and before the dialog goes
        // out of scope.
        dialog_ = &dialog;
        bool acted = false;
        // The zero-delay timer fires inside dialog.exec()'s event loop, so act runs while the
        // dialog is modal. Everything the lambda captures by reference lives on this frame until
        // exec returns.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            acted = true;
            act();
            // If act left the dialog open, Button2 is clicked so that exec returns without waiting
            // for the guard.
            if (dialog.isVisible()) dialog.Controls().Button2->click();
        });
        QTimer guard;
        guard.setSingleShot(true);
        // After ten seconds the guard rejects a dialog that neither act nor Button2 closed.
        QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.reject(); });
        guard.start(10000);
        dialog.exec();
        dialog_ = nullptr;
        // Stays false if exec returned before the zero-delay timer fired.
        EXPECT_TRUE(acted);
        return logic.Result();
    }

    // These queries dereference dialog_, so they are valid only when called from act during Run.
    bool IsOpen() { return dialog_->isVisible(); }
    std::string Title() { return dialog_->windowTitle().toStdString(); }
    std::string BoxText(TemplateBox box) { return Box(box)->text().toStdString(); }
    // Returns the box that holds the dialog's focus, or nullopt when the focus is on a button or
    // nowhere.
    std::optional<TemplateBox> FocusedBox() {
        for (const TemplateBox box : {TemplateBox::Edit1, TemplateBox::Edit2, TemplateBox::Edit3}) {
            if (dialog_->focusWidget() == Box(box)) return box;
        }
        return std::nullopt;
    }
    // Returns an empty string when the focused widget is not a line edit.
    std::string SelectedText() {
        auto* box = qobject_cast<QLineEdit*>(dialog_->focusWidget());
        return box ? box->selectedText().toStdString() : std::string();
    }
    // Imitates tabbing into a box: focus with TabFocusReason and the whole text selected.
    void UserFocuses(TemplateBox box) {
        Box(box)->setFocus(Qt::TabFocusReason);
        Box(box)->selectAll();
    }
    void UserFocusesButton(int button) { Button(button)->setFocus(Qt::TabFocusReason); }
    void UserPressesEnd() { QTest::keyClick(dialog_->focusWidget(), Qt::Key_End); }
    // As a keyboard layout sends them: a Latin key with its code, any other
    // with its text alone.
    void UserTypes(std::string_view keys) {
        // The keys are converted to UTF-16 and walked one code point at a time. A high surrogate
        // takes the next unit as well, so a character outside the BMP goes as one two-unit key
        // event.
        const QString typed = QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size()));
        for (qsizetype at = 0; at < typed.size();) {
            const qsizetype length = typed[at].isHighSurrogate() ? 2 : 1;
            const QString key = typed.mid(at, length);
            at += length;
            QWidget* focused = dialog_->focusWidget();
            // A "\b" in the input stands for Backspace.
            if (key == u"\b") {
                QTest::keyClick(focused, Qt::Key_Backspace);
            } else if (key[0].unicode() < 0x80) {
                QTest::keyClick(focused, static_cast<char>(key[0].unicode()));
            } else {
                // Any other character is sent as a key press with key code 0 and only its text,
                // with no release.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
                QApplication::sendEvent(focused, &press);
            }
        }
    }
    void UserPresses(DialogKey key) {
        QTest::keyClick(dialog_->focusWidget(), key == DialogKey::Enter ? Qt::Key_Return : Qt::Key_Escape);
    }
    void UserClicks(int button) { Button(button)->click(); }
    // Closes the dialog as the title bar does, rather than through a button.
    void UserClosesDialog() { dialog_->close(); }
    std::vector<DialogMessage> Messages() {
        std::vector<DialogMessage> shown;
        for (const ShownMessage& message : messages_) {
            shown.push_back({message.Text.toStdString(), message.Caption.toStdString(),
                             static_cast<MessageIcon>(message.Icon)});
        }
        return shown;
    }
    // Also true when no message was shown, since all_of over an empty range is true.
    bool MessagesOwnedByDialog() {
        return std::all_of(messages_.begin(), messages_.end(),
                           [this](const ShownMessage& message) { return message.Owner == dialog_; });
    }
    // Returns the owner's frame, the dialog's frame and the screen's available area, each in the
    // edge form that Rect produces.
    DialogFrames Frames() {
        return {Rect(Form().frameGeometry()), Rect(dialog_->frameGeometry()),
                Rect(Form().screen()->availableGeometry())};
    }

private:
    // Any box other than Edit1 or Edit2 resolves to Edit3.
    QLineEdit* Box(TemplateBox box) {
        Ui::TForm2& controls = dialog_->Controls();
        return box == TemplateBox::Edit1   ? controls.Edit1
               : box == TemplateBox::Edit2 ? controls.Edit2
                                           : controls.Edit3;
    }
    // Any button number other than 1 or 2 resolves to Button3.
    QPushButton* Button(int button) {
        Ui::TForm2& controls = dialog_->Controls();
        return button == 1 ? controls.Button1 : button == 2 ? controls.Button2 : controls.Button3;
    }

    // Tracks whether PlaceOwner has opened the fixture's window.
    bool opened_ = false;
    // The place Run uses when PlaceOwner was never called.
    OwnerPlace place_ = OwnerPlace::Middle;
    TForm2* dialog_ = nullptr;
};

}  // namespace
}  // namespace korvalen::ui::qt::test

namespace korvalen::ui::test {
// Runs every TemplateDialogContract test with this driver, under the Qt prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, TemplateDialogContract, qt::test::QtDialogDriver);
}  // namespace korvalen::ui::test
