/*
 * Drives the template dialog TForm2 through the main window's EditTemplate: what it shows on
 * opening, which entries it passes into the main window's selection state and which it refuses
 * with a warning, every way out, keyboard handling, typing limits, scaling and placement. Because
 * the dialog is modal, each test writes settings, opens the main window and hands Edit a lambda
 * that runs inside the dialog's own event loop; once the dialog closes, the test inspects State()
 * and the main window's controls. Shown messages are checked through messages_, except where a
 * test sets its own observer.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "ui/qt/edit_dialog.h"
#include "ui_edit_dialog.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

// Adds to WindowTest the two steps the dialog tests share: running code inside the modal dialog
// and filling its three boxes.
class TemplateDialog : public WindowTest {
protected:
    // Opens the dialog through the main window and acts on it once it runs.
    // A dialog left open is cancelled after a while, so no test can hang.
    void Edit(const std::function<void(TForm2&)>& act) {
        bool acted = false;
        // A zero-delay timer fires only once an event loop runs, which here is the modal loop
        // EditTemplate starts, so the active modal widget is then the dialog. A failing ASSERT
        // returns only from this lambda; acted then stays false and the check after EditTemplate
        // reports it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            acted = true;
            act(*dialog);
        });
        // A local timer, destroyed and so stopped when Edit returns, so it cannot fire into a
        // later test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        guard.start(10000);
        // Returns only after the dialog has closed, by which time act has run.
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

// Each row reopens the main window with its own settings: Remap=36 shows RND, Remap=37 with
// AngEmpty=1 leaves both number boxes empty, a missing angle shows 0, and a 300-character string
// is shown whole although typing stops at 200.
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
            // No row sets LastModel, and each expects ALFA.
            EXPECT_EQ(dialog.Logic().DialogModelName(), "ALFA");
            dialog.reject();
        });
        Close();
    }
}

// Every row starts from Angle=45 and Remap=3. An empty remap gives list index 37 with RemapEmpty;
// an empty angle keeps Angle at 45 but sets AngleEmpty and blanks the angle box; rnd in any case
// gives 36; $10 is stored as 16 while the box keeps the text as typed; the template keeps its
// trailing space.
TEST_F(TemplateDialog, AcceptedEntries) {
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
        const int redraws = form.RedrawRequests();
        Edit([&](TForm2& dialog) {
            Fill(dialog, row.edit1, row.edit2, row.edit3);
            dialog.Controls().Button1->click();
        });
        // No warning in any row, since every entry is accepted.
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
}

// Each refused entry shows one warning owned by the dialog, keeps the dialog open with result 0
// and moves focus to the box at fault: a typed remap 36 is past 35, an angle 360 is past 359, and
// x is not a number.
TEST_F(TemplateDialog, RejectedEntriesKeepTheDialogOpen) {
    const QString notANumber = "Неверное число";
    const QString remapRange = "Цвет должен быть в\r\n диапазоне [0..35]";
    const QString angleRange = "Угол должен быть в\r\n диапазоне [0..359]";
    const struct {
        QString edit2, edit3;
        QString message;
        // Pointer to the Ui member that should get the focus, applied to the dialog's Controls().
        QLineEdit* Ui::TForm2::*focused;
    } rows[] = {
        {"36", "", remapRange, &Ui::TForm2::Edit2},
        {"5", "360", angleRange, &Ui::TForm2::Edit3},
        {"", "x", notANumber, &Ui::TForm2::Edit3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit2.toStdString() + "/" + row.edit3.toStdString());
        WriteSettings("[Model]\r\nAngle=45\r\nRemap=3\r\n[String]\r\nString=old\r\n");
        TForm1& form = Open();
        const SelectionState before = form.State();
        // Cleared so the size check counts only the warning from this confirmation.
        messages_.clear();
        Edit([&](TForm2& dialog) {
            Fill(dialog, "new", row.edit2, row.edit3);
            dialog.Controls().Button1->click();
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].Text, row.message);
            EXPECT_EQ(messages_[0].Caption, "Ошибка");
            EXPECT_EQ(messages_[0].Icon, IconWarning);
            EXPECT_EQ(messages_[0].Owner, &dialog);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_EQ(dialog.focusWidget(), dialog.Controls().*row.focused);
            EXPECT_EQ(dialog.Controls().Edit2->text(), row.edit2) << "the entry stays as typed";
            dialog.reject();
        });
        EXPECT_EQ(form.State(), before) << "nothing is taken from a dialog that was not confirmed";
        Close();
    }
}

// Cancel, Escape in a box and closing the frame must each leave the state as loaded, with the
// remap list at 3 and the angle box at 45, though the boxes were emptied first.
TEST_F(TemplateDialog, EveryOtherWayOutCancels) {
    const std::function<void(TForm2&)> ways[] = {
        [](TForm2& dialog) { dialog.Controls().Button2->click(); },
        [](TForm2& dialog) { QTest::keyClick(dialog.Controls().Edit2, Qt::Key_Escape); },
        [](TForm2& dialog) { dialog.close(); },
    };
    for (const auto& way : ways) {
        WriteSettings("[Model]\r\nAngle=45\r\nRemap=3\r\n[String]\r\nString=old\r\n");
        TForm1& form = Open();
        const SelectionState before = form.State();
        Edit([&](TForm2& dialog) {
            Fill(dialog, "new", "", "");
            way(dialog);
        });
        EXPECT_EQ(form.State(), before);
        EXPECT_EQ(Controls().ComboBoxEx1->currentIndex(), 3);
        EXPECT_EQ(Controls().ComboBox1->currentText(), "45");
        Close();
    }
}

// Return in any of the three boxes accepts: 7 becomes the remap choice and the empty angle sets
// AngleEmpty.
TEST_F(TemplateDialog, EnterInAnyBoxPressesYes) {
    for (QLineEdit* Ui::TForm2::*box : {&Ui::TForm2::Edit1, &Ui::TForm2::Edit2, &Ui::TForm2::Edit3}) {
        TForm1& form = Open();
        Edit([&](TForm2& dialog) {
            Fill(dialog, "entered", "7", "");
            (dialog.Controls().*box)->setFocus();
            QTest::keyClick(dialog.Controls().*box, Qt::Key_Return);
        });
        EXPECT_EQ(form.State().Template, "entered");
        EXPECT_EQ(form.State().RemapChoice, 7);
        EXPECT_TRUE(form.State().AngleEmpty);
        Close();
    }
}

// Alt with a letter, and Alt with Shift and a digit, type nothing into the boxes, while the same
// letter without Alt does, so the text goes from 5 to 5s.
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

// With LastModel=50 the preview ends with TAXI, rnd reads as случайный цвет and the empty angle
// adds nothing. The preview is an information box, the dialog stays open, and cancelling
// afterwards leaves the template empty.
TEST_F(TemplateDialog, HelpPreviewsTheBoxesAsTheyStand) {
    WriteSettings("[Model]\r\nLastModel=50\r\n");
    TForm1& form = Open();
    Edit([&](TForm2& dialog) {
        Fill(dialog, "abc", "rnd", "");
        dialog.Controls().Button3->click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Text,
                  "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc случайный цвет TAXI");
        EXPECT_EQ(messages_[0].Caption, "В буфере обмена будет:");
        EXPECT_EQ(messages_[0].Icon, IconInformation);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_EQ(form.State().Template, "");
}

// Edit1 stops typing at 200 characters, yet text set from code is kept whole; while over the limit
// it can be shortened but not lengthened.
TEST_F(TemplateDialog, TypingLimitsAndTheCodePage) {
    Open();
    Edit([&](TForm2& dialog) {
        QLineEdit* edit1 = dialog.Controls().Edit1;
        edit1->clear();
        QTest::keyClicks(edit1, QString(250, 'a'));
        EXPECT_EQ(edit1->text().size(), 200);
        dialog.View().SetBoxText(TemplateBox::Edit1,
                                 std::string(300, 'b'));  // from the settings file: shown whole
        edit1->end(false);
        QTest::keyClicks(edit1, "c");
        EXPECT_EQ(edit1->text(), QString(300, 'b')) << "no typing past the limit";
        QTest::keyClick(edit1, Qt::Key_Backspace);
        EXPECT_EQ(edit1->text().size(), 299) << "but it can be shortened";
        QTest::keyClicks(edit1, "c");
        EXPECT_EQ(edit1->text().size(), 299) << "and not lengthened while over the limit";

        edit1->clear();
        // As a keyboard layout would send them: keys with text, no Latin key code.
        for (const QString& typed :
             {QString("Ш"), QString("а"), QString("日"), QString("ä"), QString::fromUtf8("😀")}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QApplication::sendEvent(edit1, &press);
        }
        EXPECT_EQ(edit1->text(), "Ша???");
        // A character two UTF-16 units long, at the start: what is typed
        // next follows its '?'.
        edit1->clear();
        QTest::keyClicks(edit1, "abc");
        QTest::keyClick(edit1, Qt::Key_Home);
        QKeyEvent grin(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
        QApplication::sendEvent(edit1, &grin);
        QTest::keyClicks(edit1, "Z");
        EXPECT_EQ(edit1->text(), "?Zabc");
        QLineEdit* edit2 = dialog.Controls().Edit2;
        // Edit2 and Edit3 stop at three characters, so 12345 becomes 123 and 3600 becomes 360,
        // which the range check then refuses on confirmation.
        edit2->clear();
        QTest::keyClicks(edit2, "12345");
        EXPECT_EQ(edit2->text(), "123");
        QLineEdit* edit3 = dialog.Controls().Edit3;
        edit3->clear();
        QTest::keyClicks(edit3, "3600");
        EXPECT_EQ(edit3->text(), "360");
        dialog.reject();
    });
}

TEST_F(TemplateDialog, LayoutScalesFromItsDesignDensity) {
    Open();
    Edit([&](TForm2& dialog) {
        const double factor = dialog.screen()->logicalDotsPerInch() / TForm2::DesignedDotsPerInch;
        const auto scaled = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
        EXPECT_EQ(dialog.windowTitle().toStdString(), TemplateDialogLayout.Title);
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
        EXPECT_EQ(dialog.font().pixelSize(), scaled(14));
        EXPECT_TRUE(dialog.Controls().Button1->isDefault());
        EXPECT_EQ(dialog.Controls().Button3->toolTip(), "") << "its stored hint is not shown";
        for (const char* box : {"Edit1", "Edit2", "Edit3"}) {
            EXPECT_EQ(dialog.findChild<QWidget*>(box)->toolTip().toStdString(),
                      TemplateDialogLayout.Control(box).Hint)
                << box;
        }
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Places are fixed geometry, so enlarging the dialog by 100 by 50 leaves Button2 where it
        // was.
        const QRect before = dialog.Controls().Button2->geometry();
        dialog.resize(dialog.width() + 100, dialog.height() + 50);
        EXPECT_EQ(dialog.Controls().Button2->geometry(), before) << "resizing moves nothing";
        dialog.reject();
    });
}

}  // namespace
}  // namespace korvalen::ui::qt::test

namespace korvalen::ui::qt::test {
namespace {

// Return goes to the focused button, not the default Button1: on Button3 it shows the preview and
// keeps the dialog open, and on Button2 it cancels, so the loaded template old survives.
TEST_F(TemplateDialog, EnterOnAFocusedButtonPressesThatButton) {
    WriteSettings("[String]\r\nString=old\r\n");
    TForm1& form = Open();
    Edit([&](TForm2& dialog) {
        Fill(dialog, "new", "", "");
        dialog.Controls().Button3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.Controls().Button3, Qt::Key_Return);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Caption, "В буфере обмена будет:");
        EXPECT_TRUE(dialog.isVisible());
        dialog.Controls().Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.Controls().Button2, Qt::Key_Return);
    });
    EXPECT_EQ(form.State().Template, "old") << "Enter on Отмена cancels";
}

TEST_F(TemplateDialog, HintsLastAsLongAsTheMainWindows) {
    Open();
    Edit([&](TForm2& dialog) {
        for (QWidget* box : {dialog.Controls().Edit1, dialog.Controls().Edit2, dialog.Controls().Edit3}) {
            EXPECT_EQ(box->toolTipDuration(), 2500) << box->objectName().toStdString();
        }
        dialog.reject();
    });
}

// The observer stands in for a real box by showing and activating a window of its own, so the
// dialog loses activation during the warning; the refused 36 in Edit2 must be selected both then
// and after the dialog is active again, so typing 7 replaces it.
TEST_F(TemplateDialog, TheOffendingBoxIsSelectedSoTypingReplacesIt) {
    Open();
    Edit([&](TForm2& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // As a real box does, the message takes the activation away from the
        // dialog while it is shown.
        SetMessageObserver([this](const ShownMessage& message) {
            messages_.push_back(message);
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
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(edit2->selectedText(), "36") << "still, once the dialog is active again";
        QTest::keyClicks(edit2, "7");
        EXPECT_EQ(edit2->text(), "7");
        dialog.reject();
    });
}

}  // namespace
}  // namespace korvalen::ui::qt::test

namespace korvalen::ui::qt::test {
namespace {

// Centred on the main window, but the whole frame on the screen: at the left
// edge, the centred dialog would begin left of it.
TEST_F(TemplateDialog, OpensCentredOnTheMainWindowWithinTheWorkArea) {
    // The Position settings place the main window's left at the screen edge, 150 pixels past it,
    // and at 600.
    const struct {
        const char* name;
        int left;
        bool centred;  // the dialog fits centred on the main window
    } rows[] = {{"left edge", 0, false}, {"left of the screen", -150, false}, {"middle", 600, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings("[Position]\r\nLeft=" + std::to_string(row.left) + "\r\nTop=150\r\n");
        TForm1& form = Open();
        ShowActive();
        const QRect main = form.frameGeometry();
        QRect place;
        Edit([&](TForm2& dialog) {
            // The wait makes sure the dialog is on screen before its frame is read.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            place = dialog.frameGeometry();
            dialog.reject();
        });
        const QRect work = form.screen()->availableGeometry();
        EXPECT_TRUE(work.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        // Top plus bottom is twice the centre, so a difference of 1 allows half a pixel of
        // rounding; in every row the dialog is vertically centred on the main window.
        EXPECT_LE(std::abs((place.top() + place.bottom()) - (main.top() + main.bottom())), 1);
        if (row.centred) {
            EXPECT_LE(std::abs((place.left() + place.right()) - (main.left() + main.right())), 1);
        } else {
            // Where centring would cross the left edge, the dialog starts at the work area's left
            // edge instead.
            EXPECT_EQ(place.left(), work.left());
        }
        Close();
    }
}

}  // namespace
}  // namespace korvalen::ui::qt::test
