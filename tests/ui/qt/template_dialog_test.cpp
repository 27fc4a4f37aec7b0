// What only the Qt template dialog can break, beyond its contract
// (tests/ui/template_dialog_contract.h): opened by the main window, which
// takes a confirmed entry; Alt with a letter; the layout scaled to the
// screen's density; the hints; the selection kept while a message box holds
// the activation.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "ui/qt/template_dialog.h"
#include "ui_template_dialog.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

// Edit opens the dialog through the main window's logic, as a user would, and acts on it. Fill
// sets all three boxes in one call.
class TemplateDialog : public WindowTest {
protected:
    // Opens the dialog through the main window and acts on it once it runs.
    // A dialog left open is cancelled after a while, so no test can hang.
    void Edit(const std::function<void(TForm2&)>& act) {
        bool acted = false;
        // The zero-delay timer fires inside the modal loop that EditTemplate starts, where the
        // dialog is the active modal widget. ASSERT_NE returns only from the lambda, and it leaves
        // acted false, so the check after EditTemplate fails too.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            acted = true;
            act(*dialog);
        });
        QTimer guard;
        guard.setSingleShot(true);
        // Looks the modal widget up again at timeout and rejects whichever QDialog is active then.
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        guard.start(10000);
        // The timer and the guard fire only while this call runs the dialog's loop, which is why
        // acted is checked after it returns.
        Form().Logic().EditTemplate();
        EXPECT_TRUE(acted);
    }

    static void Fill(TForm2& dialog, const QString& templateText, const QString& remap,
                     const QString& angle) {
        dialog.Controls().Edit1->setText(templateText);
        dialog.Controls().Edit2->setText(remap);
        dialog.Controls().Edit3->setText(angle);
    }
};

// Each row writes settings, opens a fresh window and checks the boxes the dialog starts with. For
// example, Remap=36 alone opens with Edit1 empty, Edit2 "RND" and Edit3 "0". The last row checks
// that a 300-character template is shown in full.
TEST_F(TemplateDialog, OpensWithTheStateAndEdit1Focused) {
    const struct {
        std::string settings;
        QString edit1, edit2, edit3;
    } rows[] = {
        {"[Model]\r\nRemap=5\r\nAngle=90\r\n[String]\r\nString=abc\r\n", "abc", "5", "90"},
        {"[Model]\r\nRemap=36\r\n", "", "RND", "0"},
        {"[Model]\r\nRemap=37\r\n[String]\r\nAngEmpty=1\r\n", "", "", ""},
        {"[String]\r\nString=" + std::string(300, 'x') + "\r\n", QString(300, 'x'), "0", "0"},
    };
    for (const auto& row : rows) {
        WriteSettings(row.settings);
        Open();
        Edit([&](TForm2& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), TemplateDialogLayout.Title);
            EXPECT_EQ(dialog.Controls().Edit1->text(), row.edit1);
            EXPECT_EQ(dialog.Controls().Edit2->text(), row.edit2);
            EXPECT_EQ(dialog.Controls().Edit3->text(), row.edit3);
            EXPECT_EQ(dialog.focusWidget(), dialog.Controls().Edit1);
            // The model name is expected to be ALFA in every row, whatever the settings hold.
            EXPECT_EQ(dialog.Logic().DialogModelName(), "ALFA");
            dialog.reject();
        });
        // Closing between rows makes the next Open read the next row's settings.
        Close();
    }
}

// Each row confirms with Button1, then checks the main window's state, remap list and angle box,
// and that no message or redraw request followed. For example, "$10" gives angle 16 while the
// angle box keeps "$10". A Cyrillic template with a trailing space is kept as typed.
TEST_F(TemplateDialog, TheMainWindowTakesAConfirmedEntryAndNothingElse) {
    const struct {
        QString edit1, edit2, edit3;
        std::string templateText;
        int listIndex;
        bool remapEmpty;
        std::int32_t angle;
        bool angleEmpty;
        QString angleBox;
    } rows[] = {
        {"abc", "5", "90", "abc", 5, false, 90, false, "90"},
        {"", "", "", "", 37, true, 45, true, ""},
        {"Шаблон ", "rnd", "$10", "Шаблон ", 36, false, 16, false, "$10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit2.toStdString() + "/" + row.edit3.toStdString());
        WriteSettings("[Model]\r\nAngle=45\r\nRemap=3\r\n");
        TForm1& form = Open();
        // Taken before the dialog opens, so any redraw request made while it was open shows as a
        // difference.
        const int redraws = form.RedrawRequests();
        Edit([&](TForm2& dialog) {
            Fill(dialog, row.edit1, row.edit2, row.edit3);
            dialog.Controls().Button1->click();
        });
        // messages_ holds each box recorded by the observer that WindowTest installs.
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(form.State().Template, row.templateText);
        EXPECT_EQ(Controls().ComboBoxEx1->currentIndex(), row.listIndex);
        EXPECT_EQ(form.State().RemapChoice, row.listIndex);
        EXPECT_EQ(form.State().RemapEmpty, row.remapEmpty);
        EXPECT_EQ(form.State().Angle, row.angle);
        EXPECT_EQ(form.State().AngleEmpty, row.angleEmpty);
        EXPECT_EQ(Controls().ComboBox1->currentText(), row.angleBox);
        EXPECT_EQ(form.RedrawRequests(), redraws) << "the template dialog redraws nothing";
        Close();
    }
    // Cancelled, the main window keeps what it had.
    WriteSettings("[Model]\r\nAngle=45\r\nRemap=3\r\n[String]\r\nString=old\r\n");
    // Escape in Edit2 cancels. The whole state is then compared with the copy taken before, and
    // the list and the angle box must keep their settings values, 3 and "45".
    TForm1& form = Open();
    const SelectionState before = form.State();
    Edit([&](TForm2& dialog) {
        Fill(dialog, "new", "", "");
        QTest::keyClick(dialog.Controls().Edit2, Qt::Key_Escape);
    });
    EXPECT_EQ(form.State(), before);
    EXPECT_EQ(Controls().ComboBoxEx1->currentIndex(), 3);
    EXPECT_EQ(Controls().ComboBox1->currentText(), "45");
}

// Each box starts as "5". Alt+S and Alt+Shift+7 must leave it unchanged, while a plain S must
// append, which shows the box takes keys at all.
TEST_F(TemplateDialog, AltWithALetterTypesNothingInTheBoxes) {
    Open();
    Edit([&](TForm2& dialog) {
        for (QLineEdit* box : {dialog.Controls().Edit1, dialog.Controls().Edit2, dialog.Controls().Edit3}) {
            SCOPED_TRACE(box->objectName().toStdString());
            box->setFocus();
            box->setText("5");
            QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
            QTest::keyClick(box, Qt::Key_7, Qt::AltModifier | Qt::ShiftModifier);
            EXPECT_EQ(box->text(), "5");
            QTest::keyClick(box, Qt::Key_S);
            EXPECT_EQ(box->text(), "5s") << "typed without Alt";
        }
        dialog.reject();
    });
}

// A character two UTF-16 units long typed at the start: what is typed next
// follows its '?', though the box held two units where it now holds one.
TEST_F(TemplateDialog, TypingAfterAFittedCharacterFollowsIt) {
    Open();
    Edit([&](TForm2& dialog) {
        QLineEdit* edit1 = dialog.Controls().Edit1;
        edit1->clear();
        QTest::keyClicks(edit1, "abc");
        QTest::keyClick(edit1, Qt::Key_Home);
        // The emoji goes as one key event whose text is two UTF-16 units, typed at the start of
        // "abc". "?Zabc" then shows it is stored as one '?' and that the caret lands after it.
        QKeyEvent grin(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
        QApplication::sendEvent(edit1, &grin);
        QTest::keyClicks(edit1, "Z");
        EXPECT_EQ(edit1->text(), "?Zabc");
        dialog.reject();
    });
}

TEST_F(TemplateDialog, LayoutScalesFromItsDesignDensity) {
    Open();
    Edit([&](TForm2& dialog) {
        // The screen's logical DPI over the design DPI. For example, a factor of 1.5 turns a width
        // of 75 into 113, because lround rounds 112.5 away from zero.
        const double factor = dialog.screen()->logicalDotsPerInch() / TForm2::DesignedDotsPerInch;
        const auto scaled = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
        EXPECT_EQ(dialog.windowTitle().toStdString(), TemplateDialogLayout.Title);
        // Each described control is found by its object name and checked on its scaled geometry,
        // then on its caption or maximum length, depending on its widget type.
        for (const ControlLayout& described : TemplateDialogLayout.Controls) {
            const QString name =
                QString::fromUtf8(described.Name.data(), static_cast<qsizetype>(described.Name.size()));
            SCOPED_TRACE(name.toStdString());
            auto* control = dialog.findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr);
            const ControlRect& place = described.Place;
            EXPECT_EQ(control->geometry(),
                      QRect(scaled(place.X), scaled(place.Y), scaled(place.Width), scaled(place.Height)));
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_EQ(button->text().toStdString(), described.Caption);
            }
            if (auto* label = qobject_cast<QLabel*>(control)) {
                EXPECT_EQ(label->text().toStdString(), described.Caption);
            }
            if (auto* box = qobject_cast<QLineEdit*>(control)) {
                EXPECT_EQ(box->maxLength(), described.MaxLength);
            }
        }
        // The font's pixel size scales from 14 by the same factor.
        EXPECT_EQ(dialog.font().pixelSize(), scaled(14));
        EXPECT_TRUE(dialog.Controls().Button1->isDefault());
        EXPECT_EQ(dialog.Controls().Button3->toolTip(), "") << "its stored hint is not shown";
        for (const char* box : {"Edit1", "Edit2", "Edit3"}) {
            EXPECT_EQ(dialog.findChild<QWidget*>(box)->toolTip().toStdString(),
                      TemplateDialogLayout.Control(box).Hint)
                << box;
        }
        // The dialog must have a close button but no minimise or maximise button.
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Button2 must not move when the dialog grows, so the layout stays fixed rather than
        // managed.
        const QRect before = dialog.Controls().Button2->geometry();
        dialog.resize(dialog.width() + 100, dialog.height() + 50);
        EXPECT_EQ(dialog.Controls().Button2->geometry(), before) << "resizing moves nothing";
        dialog.reject();
    });
}

TEST_F(TemplateDialog, HintsLastAsLongAsTheMainWindows) {
    Open();
    Edit([&](TForm2& dialog) {
        for (QWidget* box : {dialog.Controls().Edit1, dialog.Controls().Edit2, dialog.Controls().Edit3}) {
            // toolTipDuration is in milliseconds, so each box's hint stays 2.5 seconds.
            EXPECT_EQ(box->toolTipDuration(), 2500) << box->objectName().toStdString();
        }
        dialog.reject();
    });
}

// With "36" in Edit2, Button1 is expected to show a message and leave Edit2 focused with its text
// selected. The observer swapped in here records the message and also pulls the activation to
// another window.
TEST_F(TemplateDialog, TheOffendingBoxIsSelectedSoTypingReplacesIt) {
    Open();
    Edit([&](TForm2& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // As a real box does, the message takes the activation away from the
        // dialog while it is shown.
        SetMessageObserver([this](const ShownMessage& message) {
            messages_.push_back(message);
            // The temporary widget is destroyed when the observer returns, just as a dismissed
            // message box closes.
            QWidget box;
            box.show();
            box.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        });
        Fill(dialog, "t", "36", "");
        dialog.Controls().Button1->click();
        QLineEdit* edit2 = dialog.Controls().Edit2;
        ASSERT_EQ(dialog.focusWidget(), edit2);
        EXPECT_EQ(edit2->selectedText(), "36");
        // Activation is handed back explicitly, since destroying the temporary window need not
        // reactivate the dialog.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(edit2->selectedText(), "36") << "still, once the dialog is active again";
        // The typed "7" replaces the selected "36" as a whole.
        QTest::keyClicks(edit2, "7");
        EXPECT_EQ(edit2->text(), "7");
        dialog.reject();
    });
}

}  // namespace
}  // namespace korvalen::ui::qt::test
