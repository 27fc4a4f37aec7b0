/*
 * Tests the main window, driven through the WindowTest fixture. Each case writes a settings file
 * with WriteSettings before Open, calls ShowActive before sending keys, and lets Close write the
 * settings back. Shown message boxes collect in messages_ and clipboard copies in clipboard_.
 * Across the cases the window is checked against its layout description at creation, for focus and
 * tab order, for key commands, for its angle box and remap list, for its hints, for what closing
 * saves, and for being drawn over a tall picture.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <fstream>
#include <sstream>

#include "core/catalogue.h"
#include "core/cp1251.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

// Reads a file from the KORVALEN_TEST_DATA folder in binary mode, so CRLF line ends and non-ASCII
// bytes reach the settings file exactly as the fixture holds them.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KORVALEN_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using MainWindow = WindowTest;

// A hint as a tooltip shows it: lines broken at LF.
QString Shown(const std::string& hint) {
    // Hints are built with CRLF line breaks, while a tooltip's text holds LF. So "a\r\nb" is
    // compared as "a\nb".
    return QString::fromStdString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Each row gives a settings file, or none, and the state Open must produce from it. With no file,
// one "not found" warning appears, owned by the form, and the defaults apply: model 1, remap 0,
// angle "0", the first radio and position (0, 600).
TEST_F(MainWindow, CreationSequenceFollowsTheSettings) {
    const struct {
        std::optional<std::string> file;
        std::int32_t model;
        int remapIndex;
        bool remapEmpty;
        QString angleText;
        bool angleEmpty;
        int checkedRadio;
        QPoint place;
        std::string templateText;
        std::size_t warnings;
    } rows[] = {
        {std::nullopt, 1, 0, false, "0", false, 1, {0, 600}, "", 1},
        // The file's RemEmpty=1 gives way to what the remap list shows.
        {"windows_crlf.ini", 11, 5, false, "90", false, 2, {820, 540}, "Машина", 0},
        {"hand_edited.ini", 64, 37, true, "", true, 3, {16, 32}, "  spaced  ", 0},
        {"out_of_range.ini", 1, 0, false, "0", false, 1, {0, 600}, "", 0},
        // The template ends at its NUL, as Windows' reader returns it.
        {"damaged.ini", 1, 0, false, "0", false, 1, {0, 600}, "ok", 0},
        // UTF-16 as Notepad saves "Unicode"; ä is not in code page 1251.
        {"utf16.ini", 11, 5, false, "90", false, 3, {16, 32}, "Машина ? №1", 0},
    };
    // Each row starts clean: messages are cleared and the settings file removed, since the
    // previous row's Close wrote one that would otherwise be read here.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.value_or("no file"));
        messages_.clear();
        std::filesystem::remove(SettingsFile());
        if (row.file) WriteSettings(Fixture(*row.file));
        TForm1& form = Open();
        // An assertion, so that messages_[0] below is only read when a warning was counted.
        ASSERT_EQ(messages_.size(), row.warnings);
        if (row.warnings) {
            EXPECT_EQ(messages_[0].Text, "Файл Settings.ini не найден");
            EXPECT_EQ(messages_[0].Caption, "Ошибка");
            EXPECT_EQ(messages_[0].Icon, IconWarning);
            EXPECT_EQ(messages_[0].Owner, &form);
        }
        // The model is read both from the state and from the slider, so the two must agree after
        // loading.
        EXPECT_EQ(form.State().CurrentModel, row.model);
        EXPECT_EQ(Controls().TrackBar1->value(), row.model);
        // The list's index and the state's RemapChoice must match; in the hand_edited row, index
        // 37 also sets RemapEmpty.
        EXPECT_EQ(Controls().ComboBoxEx1->currentIndex(), row.remapIndex);
        EXPECT_EQ(form.State().RemapChoice, row.remapIndex);
        EXPECT_EQ(form.State().RemapEmpty, row.remapEmpty);
        EXPECT_EQ(Controls().ComboBox1->currentText(), row.angleText);
        EXPECT_EQ(form.State().AngleEmpty, row.angleEmpty);
        EXPECT_EQ(form.State().SearchMode, row.checkedRadio);
        // SearchMode counts from 1, so radio i + 1 is the only one checked. For example,
        // SearchMode 3 checks RadioButton3 alone.
        QRadioButton* radios[] = {Controls().RadioButton1, Controls().RadioButton2, Controls().RadioButton3};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->isChecked(), i + 1 == row.checkedRadio);
        EXPECT_EQ(form.pos(), row.place);
        EXPECT_EQ(form.State().Template, row.templateText);
        // Close writes the settings file, which is why the next row removes it first.
        Close();
    }
}

// Compares the window with its description. The size is fixed at 162 x 311, because the minimum
// and maximum sizes are equal. The window stays on top and has neither a minimize nor a maximize
// button.
TEST_F(MainWindow, LayoutAsDesigned) {
    TForm1& form = Open();
    EXPECT_EQ(form.windowTitle().toStdString(), MainWindowLayout.Title);
    EXPECT_EQ(form.size(), QSize(162, 311));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Every control where the window's description puts it, with its caption
    // and its own hint, in the parent it names.
    for (const ControlLayout& described : MainWindowLayout.Controls) {
        // The name is built from its data and its size, so it does not depend on a terminating
        // character.
        const QString name =
            QString::fromUtf8(described.Name.data(), static_cast<qsizetype>(described.Name.size()));
        SCOPED_TRACE(name.toStdString());
        // A missing control ends the test here, since every check below would dereference it.
        auto* control = form.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr);
        const ControlRect& place = described.Place;
        EXPECT_EQ(control->geometry(), QRect(place.X, place.Y, place.Width, place.Height));
        const QString parent =
            described.Parent.empty() ? QString() : QString::fromUtf8(described.Parent.data());
        // An empty parent name means the control sits directly on the form.
        EXPECT_EQ(control->parentWidget(), parent.isEmpty() ? &form : form.findChild<QWidget*>(parent));
        // Captions are only compared for buttons.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text().toStdString(), described.Caption);
        }
        // Controls described without a hint are skipped here; the hint test below shows that they
        // take the window's hint instead.
        if (!described.Hint.empty()) {
            EXPECT_EQ(control->toolTip().toStdString(), described.Hint);
        }
    }
    EXPECT_EQ(Controls().Button2->parentWidget(), Controls().Panel1);
    EXPECT_EQ(Controls().RadioButton1->parentWidget(), &form);
    // The list holds 38 items. Item 36 is the random entry and item 37 the "none" entry. The
    // random test further down expects a random pick to land at 35 or below.
    EXPECT_EQ(Controls().ComboBoxEx1->count(), 38);
    EXPECT_EQ(Controls().ComboBoxEx1->itemText(31), "31 -небесный");
    EXPECT_EQ(Controls().ComboBoxEx1->itemText(36), "случайный");
    EXPECT_EQ(Controls().ComboBoxEx1->itemText(37), "нет");
    EXPECT_EQ(Controls().ComboBoxEx1->maxVisibleItems(), RemapListDropDown.VisibleItems);
    ASSERT_EQ(Controls().ComboBox1->count(), static_cast<int>(AngleBoxDropDown.Items.size()));
    for (int i = 0; i < Controls().ComboBox1->count(); ++i) {
        EXPECT_EQ(Controls().ComboBox1->itemText(i).toStdString(),
                  AngleBoxDropDown.Items[static_cast<std::size_t>(i)]);
    }
    // Every slider property comes from TrackBar1Slider, so the description stays the one place
    // that sets them.
    const TrackBar& slider = *Controls().TrackBar1;
    EXPECT_EQ(slider.minimum(), TrackBar1Slider.Minimum);
    EXPECT_EQ(slider.maximum(), TrackBar1Slider.Maximum);
    EXPECT_EQ(slider.pageStep(), TrackBar1Slider.PageStep);
    EXPECT_EQ(slider.singleStep(), TrackBar1Slider.LineStep);
    EXPECT_EQ(slider.tickInterval(), TrackBar1Slider.TickEvery);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(Controls().SpeedButton1->font().pixelSize(), SpeedButtonFont.PixelHeight);
    EXPECT_EQ(Controls().SpeedButton1->toolTip().toStdString(),
              MainWindowLayout.Control("SpeedButton1").Hint);
    EXPECT_EQ(Controls().SpeedButton1->focusPolicy(), Qt::NoFocus);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             Controls().Button1, Controls().Button2, Controls().Button3, Controls().RadioButton1,
             Controls().RadioButton2, Controls().RadioButton3}) {
        // Each button must be at least as wide as its own size hint, so the current style does not
        // clip its caption.
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    }
}

// After the first paint the slider holds the focus. Tab then visits seven stops, and only the
// checked radio button is one of them. The second row sets SearchMode=3, which moves that stop to
// RadioButton3.
TEST_F(MainWindow, FirstPaintFocusesTheSliderAndTabOrderFollowsTheDesign) {
    const struct {
        const char* settings;
        int checkedRadio;
    } rows[] = {
        {"", 1},
        {"[SearchMode]\r\nSearchMode=3\r\n", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.checkedRadio);
        WriteSettings(row.settings);
        Open();
        ShowActive();
        EXPECT_EQ(QApplication::focusWidget(), Controls().TrackBar1);
        QRadioButton* radios[] = {Controls().RadioButton1, Controls().RadioButton2, Controls().RadioButton3};
        // The cycle starts after TrackBar1 and ends on it, so each round returns the focus to
        // where it began.
        const QWidget* cycle[] = {Controls().ComboBoxEx1, radios[row.checkedRadio - 1], Controls().Button2,
                                  Controls().ComboBox1,   Controls().Button3,           Controls().Button1,
                                  Controls().TrackBar1};
        // Every cycle the same, the first one included.
        for (int round = 1; round <= 2; ++round) {
            for (const QWidget* next : cycle) {
                Press(Qt::Key_Tab);
                EXPECT_EQ(ControlWithFocus(), next)
                    << "round " << round << ": " << next->objectName().toStdString() << ", not "
                    << (ControlWithFocus() ? ControlWithFocus()->objectName().toStdString() : "none");
            }
        }
        // And backwards.
        for (auto next = std::rbegin(cycle) + 1; next != std::rend(cycle); ++next) {
            // Focus starts on TrackBar1, the last stop, so Shift+Tab walks the cycle in reverse
            // from the entry before it, Button1.
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(ControlWithFocus(), *next) << "Shift+Tab: " << (*next)->objectName().toStdString();
        }
        Close();
    }
}

// The window first steps the model by 1, and then a focused slider applies its own page step. The
// rows imply a step of 8: 11 goes to 12 then 20, and 30 goes to 29 then 21. Home and End jump to 1
// and 64. With a button focused only the window's step applies, and at 1 a PageUp neither moves
// the model nor asks for a redraw.
TEST_F(MainWindow, PageKeys) {
    const struct {
        const char* name;
        bool sliderFocused;  // else a button has the focus
        std::int32_t model;
        int key;
        std::int32_t expectedModel;  // the window's step of 1, then the slider's own
        bool redrawn;
    } rows[] = {
        {"page down", true, 11, Qt::Key_PageDown, 20, true},
        {"page up", true, 30, Qt::Key_PageUp, 21, true},
        {"home", true, 30, Qt::Key_Home, 1, true},
        {"end", true, 30, Qt::Key_End, 64, true},
        {"page down on a button", false, 11, Qt::Key_PageDown, 12, true},
        {"page up at 1", false, 1, Qt::Key_PageUp, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings("[Model]\r\nLastModel=" + std::to_string(row.model) + "\r\n");
        TForm1& form = Open();
        ShowActive();
        if (!row.sliderFocused) Controls().Button1->setFocus();
        // The redraw count is taken before the key, so only redraws caused by this key are
        // compared.
        const int before = form.RedrawRequests();
        Press(row.key);
        EXPECT_EQ(form.State().CurrentModel, row.expectedModel);
        EXPECT_EQ(form.RedrawRequests() > before, row.redrawn);
        Close();
    }
}

// With the angle box focused, none of the four keys changes the model; it stays at 30.
TEST_F(MainWindow, PageKeysLeaveTheModelAloneInTheAngleBox) {
    WriteSettings("[Model]\r\nLastModel=30\r\n");
    TForm1& form = Open();
    ShowActive();
    Controls().ComboBox1->setFocus();
    for (int key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) Press(key);
    EXPECT_EQ(form.State().CurrentModel, 30);
}

// Each letter picks a search mode: s gives 2, a gives 3 and f gives 1. Ctrl on f shows that a
// modifier does not block the command.
TEST_F(MainWindow, CommandLetters) {
    TForm1& form = Open();
    ShowActive();
    Press(Qt::Key_S, {}, 0, "s");
    EXPECT_EQ(form.State().SearchMode, 2);
    EXPECT_TRUE(Controls().RadioButton2->isChecked());
    Press(Qt::Key_A, {}, 0, "a");
    EXPECT_EQ(form.State().SearchMode, 3);
    Press(Qt::Key_F, Qt::ControlModifier);  // any modifier
    EXPECT_EQ(form.State().SearchMode, 1);

    // Under a Russian layout the physical C key gives a Cyrillic letter.
    Press(0x421, {}, 54, "с");
    // The copy shows remap, angle and model name: "0 0 ALFA" for the defaults. The hover test
    // gives "abc 0 ALFA" for String=abc with the angle empty, so the template leads and the angle
    // is left out when empty.
    ASSERT_EQ(clipboard_.size(), 1u);
    EXPECT_EQ(clipboard_[0], "0 0 ALFA");
    // And the physical S key, whatever its code under the layout.
    Press(0x42B, {}, 39, "ы");
    EXPECT_EQ(form.State().SearchMode, 2);

    Press(Qt::Key_F1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Caption, "О программе");
    EXPECT_EQ(messages_[0].Icon, IconInformation);
    // The About text has nine CRLF-separated lines and starts with the window title.
    EXPECT_EQ(messages_[0].Text.split("\r\n").size(), 9);
    EXPECT_TRUE(messages_[0].Text.toStdString().starts_with(std::string(MainWindowLayout.Title) + "\r\n"));
    EXPECT_TRUE(messages_[0].Text.contains("\r\n26.06.2008\r\n"));
    EXPECT_TRUE(messages_[0].Text.contains("\r\nСделано в России.\r\n\r\nСкачано с "));
}

// The letter both runs its command and is typed. "0" becomes "0s", which does not parse as an
// angle, so the angle stays 0.
TEST_F(MainWindow, LetterInTheAngleBoxRunsItsCommandAndIsTyped) {
    TForm1& form = Open();
    ShowActive();
    Controls().ComboBox1->setFocus();
    Controls().ComboBox1->lineEdit()->end(false);
    Press(Qt::Key_S, {}, 0, "s");
    EXPECT_EQ(form.State().SearchMode, 2);
    EXPECT_EQ(Controls().ComboBox1->currentText(), "0s");
    EXPECT_EQ(form.State().Angle, 0) << "0s does not read; the last angle stays";
}

// Alt with a key is a Windows system key: the command runs, nothing is typed.
TEST_F(MainWindow, AltWithALetterRunsItsCommandAndTypesNothing) {
    // In the angle box rows the box is cleared first, so any typed character would show. An empty
    // angleText therefore proves that nothing was typed. Alt+1 leaves SearchMode at its default of
    // 1, and only plain S types.
    const struct {
        const char* name;
        bool inAngleBox;  // else in the remap list
        Qt::KeyboardModifiers modifiers;
        int key;
        quint32 scanCode;
        const char* text;
        std::int32_t searchMode;
        const char* angleText;
    } rows[] = {
        {"Alt+S in the angle box", true, Qt::AltModifier, Qt::Key_S, 39, "s", 2, ""},
        {"Shift+Alt+A in the angle box", true, Qt::AltModifier | Qt::ShiftModifier, Qt::Key_A, 38, "A", 3,
         ""},
        {"Alt+1 in the angle box", true, Qt::AltModifier, Qt::Key_1, 10, "1", 1, ""},
        {"Alt+S under a Russian layout", true, Qt::AltModifier, 0x42B, 39, "ы", 2, ""},
        {"S alone is typed", true, Qt::NoModifier, Qt::Key_S, 39, "s", 2, "s"},
        {"Alt+S in the remap list", false, Qt::AltModifier, Qt::Key_S, 39, "s", 2, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings("");
        TForm1& form = Open();
        ShowActive();
        QComboBox* box = row.inAngleBox ? Controls().ComboBox1 : Controls().ComboBoxEx1;
        box->setFocus();
        // Only the angle box is cleared. The remap list keeps its caption, which is compared with
        // before after the key.
        if (row.inAngleBox) box->lineEdit()->clear();
        box->lineEdit()->end(false);
        const QString before = box->currentText();
        Press(row.key, row.modifiers, row.scanCode, QString::fromUtf8(row.text));
        EXPECT_EQ(form.State().SearchMode, row.searchMode);
        EXPECT_EQ(Controls().ComboBox1->currentText(), row.angleText);
        if (!row.inAngleBox) {
            EXPECT_EQ(box->currentText(), before);
        }
        // AngleEmpty tracks whether the angle box is empty, so it is true exactly in the rows that
        // leave the box blank.
        EXPECT_EQ(form.State().AngleEmpty, std::string_view(row.angleText).empty());
        Close();
    }
}

// Backspace over the whole selection empties the angle box, and Alt+X then hides the window. The
// file read after Close must still record AngEmpty=1.
TEST_F(MainWindow, AltXInTheClearedAngleBoxKeepsTheAngleEmpty) {
    TForm1& form = Open();
    ShowActive();
    Controls().ComboBox1->setFocus();
    Controls().ComboBox1->lineEdit()->selectAll();
    Press(Qt::Key_Backspace);
    ASSERT_TRUE(form.State().AngleEmpty);
    Press(Qt::Key_X, Qt::AltModifier, 53, "x");
    EXPECT_FALSE(form.isVisible());
    Close();
    EXPECT_NE(ReadSettings().find("AngEmpty=1\r\n"), std::string::npos) << ReadSettings();
}

// Remap=37 selects the "none" entry and so sets RemapEmpty. Button2's random pick clears it and
// lands at 35 or below.
TEST_F(MainWindow, RandomChoiceFromNoneClearsRemapEmpty) {
    WriteSettings("[Model]\r\nRemap=37\r\n");
    TForm1& form = Open();
    ASSERT_TRUE(form.State().RemapEmpty);
    Controls().Button2->click();
    EXPECT_FALSE(form.State().RemapEmpty);
    EXPECT_LE(form.State().RemapChoice, 35);
}

// Each paste replaces the text in a single edit. "400" is rejected and the angle stays 90. An
// empty box sets AngleEmpty but keeps the angle at 90, and "45" is accepted.
TEST_F(MainWindow, AngleBox) {
    WriteSettings("[Model]\r\nAngle=90\r\n");
    TForm1& form = Open();
    ShowActive();
    QComboBox* box = Controls().ComboBox1;
    box->setFocus();
    const struct {
        const char* pasted;  // replaces the box's text in one edit
        std::int32_t angle;
        bool empty;
    } rows[] = {{"400", 90, false}, {"", 90, true}, {"45", 45, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pasted);
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(QString::fromLatin1(row.pasted));
        EXPECT_EQ(box->currentText(), row.pasted);
        EXPECT_EQ(form.State().Angle, row.angle);
        EXPECT_EQ(form.State().AngleEmpty, row.empty);
    }
    box->setCurrentIndex(3);
    // QComboBox emits activated only for a user's pick, not from setCurrentIndex, so the test
    // emits it to stand for one. Index 3 gives 270.
    emit box->activated(3);
    EXPECT_EQ(form.State().Angle, 270);

    // Typed a key at a time, every edit counts: 4, 40, then 400 keeps 40.
    box->lineEdit()->clear();
    QTest::keyClicks(box, "400");
    EXPECT_EQ(form.State().Angle, 40);
}

// Typing "1" into a selected box completes to "180", with "80" left selected for the next key. The
// angle is then 180, not 1.
TEST_F(MainWindow, AngleBoxCompletesTypedText) {
    TForm1& form = Open();
    ShowActive();
    QComboBox* box = Controls().ComboBox1;
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, '1');
    EXPECT_EQ(box->currentText(), "180");
    EXPECT_EQ(box->lineEdit()->selectedText(), "80");
    EXPECT_EQ(form.State().Angle, 180) << "the angle follows the text the box shows";
}

// Down moves from item 0 to item 1. Item 37 sets RemapEmpty and item 36 clears it. Text that
// matches no item, followed by Return, neither changes the selection nor adds an item.
TEST_F(MainWindow, RemapList) {
    TForm1& form = Open();
    ShowActive();
    QComboBox* list = Controls().ComboBoxEx1;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form.State().RemapChoice, 1);
    list->setCurrentIndex(37);
    EXPECT_EQ(form.State().RemapChoice, 37);
    EXPECT_TRUE(form.State().RemapEmpty);
    list->setCurrentIndex(36);
    EXPECT_FALSE(form.State().RemapEmpty);
    // A text that matches no item keeps the last selection.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, "zzz");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentIndex(), 36);
    EXPECT_EQ(form.State().RemapChoice, 36);
    EXPECT_EQ(list->count(), 38) << "typed text is never added";
}

// A caption wider than the box shows its start, the remap number first, as
// on Windows: after the settings, a pick by key, a pick from code and when
// the focus leaves the list.
TEST_F(MainWindow, RemapListShowsTheStartOfItsCaption) {
    // Remap 7's caption is wider than the box, which is what gives the checks below a scroll to
    // detect.
    WriteSettings("[Model]\r\nRemap=7\r\n");
    TForm1& form = Open();
    ShowActive();
    QComboBox* list = Controls().ComboBoxEx1;
    QLineEdit* edit = list->lineEdit();
    // The first character drawn at the left of the text, once painted.
    const auto firstShown = [edit] {
        edit->repaint();
        // Repainting first lets the line edit settle its scroll offset. The character index 3
        // pixels inside the left edge is then the first one shown, and 0 means the text is
        // scrolled to its start.
        return edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2));
    };
    ASSERT_EQ(list->currentText(), "7 - оранж.-коричневый");
    // A precondition: if the caption fit, an index of 0 would prove nothing.
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(list->currentText()), edit->width())
        << "a caption that does not fit";
    EXPECT_EQ(firstShown(), 0) << "as the settings left it";

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(form.State().RemapChoice, 8);
    EXPECT_EQ(firstShown(), 0) << "picked by key";

    Controls().TrackBar1->setFocus();
    EXPECT_EQ(firstShown(), 0) << "the focus gone";

    list->setFocus(Qt::TabFocusReason);  // the whole text selected, as a tab in gives it
    Controls().TrackBar1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(firstShown(), 0) << "tabbed through";

    // Twenty random picks by key, each traced with its caption, and every one must show the start
    // of its caption.
    for (int press = 0; press < 20; ++press) {
        Press(Qt::Key_R, Qt::NoModifier, 27);
        SCOPED_TRACE(list->currentText().toStdString());
        EXPECT_EQ(firstShown(), 0) << "picked at random";
    }
}

// Right and Down each raise the model by 1, and Up lowers it: 1 goes to 2, then 3, then back to 2.
TEST_F(MainWindow, SliderByUser) {
    TForm1& form = Open();
    ShowActive();
    Controls().TrackBar1->setFocus();
    QTest::keyClick(Controls().TrackBar1, Qt::Key_Right);
    EXPECT_EQ(form.State().CurrentModel, 2);
    QTest::keyClick(Controls().TrackBar1, Qt::Key_Down);
    EXPECT_EQ(form.State().CurrentModel, 3);
    QTest::keyClick(Controls().TrackBar1, Qt::Key_Up);
    EXPECT_EQ(form.State().CurrentModel, 2);
}

// With String=abc, Remap=5, Angle=90 and model 11, Button1's hint is "abc 5 90 COPCAR". The
// window's hint covers the picture box up to and including (w, h); one pixel further right, the
// hint is empty.
TEST_F(MainWindow, Hints) {
    WriteSettings("[Model]\r\nLastModel=11\r\nRemap=5\r\nAngle=90\r\n[String]\r\nString=abc\r\n");
    TForm1& form = Open();
    form.Logic().Button1MouseMove();
    EXPECT_EQ(Controls().Button1->toolTip(), "abc 5 90 COPCAR");
    form.Logic().Button3MouseMove();
    EXPECT_EQ(Controls().Button3->toolTip(), Shown(SettingsSummary(form.State())));

    // The box's size comes from the pictures the window holds.
    const int w = form.Pictures().MaxPictureWidth(), h = form.Pictures().PictureBoxHeight();
    form.Logic().FormMouseMove(w, h);
    EXPECT_EQ(form.toolTip(), Shown(ModelCaption(form.State())));
    form.Logic().FormMouseMove(w + 1, h);
    EXPECT_EQ(form.toolTip(), "");
    // The hint stays 2500 ms and appears after 500 ms.
    EXPECT_EQ(Controls().SpeedButton1->toolTipDuration(), 2500);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
}

// A control with no hint of its own shows the window's hint, once until the pointer leaves it.
// hintAt hides any shown tip, waits for it to go, then sends a tooltip event at (5, 5). At (5, 5)
// the form's hint is the model caption. At (150, 300) there is none, so RadioButton1 shows
// nothing.
TEST_F(MainWindow, ControlWithoutAHintShowsTheWindowsOnceUntilLeft) {
    TForm1& form = Open();
    ShowActive();
    const auto hintAt = [](QWidget* widget) {
        QToolTip::hideText();  // it fades out after a moment
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent help(QEvent::ToolTip, {5, 5}, widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    form.Logic().FormMouseMove(5, 5);
    const QString caption = Shown(ModelCaption(form.State()));
    EXPECT_EQ(hintAt(Controls().TrackBar1), caption);
    EXPECT_EQ(hintAt(Controls().TrackBar1), "") << "not again while the pointer stays";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Controls().TrackBar1, &leave);
    EXPECT_EQ(hintAt(Controls().TrackBar1), caption);
    EXPECT_EQ(hintAt(Controls().SpeedButton1).toStdString(), MainWindowLayout.Control("SpeedButton1").Hint)
        << "a control's own hint";
    EXPECT_EQ(hintAt(Controls().Button2), caption) << "inside the panel too";
    form.Logic().FormMouseMove(150, 300);
    EXPECT_EQ(hintAt(Controls().RadioButton1), "") << "no window hint, no hint";
}

// Real pointer moves must build the same hints. With AngEmpty=1 the angle is left out, giving "abc
// 0 ALFA".
TEST_F(MainWindow, HoverOverButtonsComputesTheirHints) {
    WriteSettings("[String]\r\nString=abc\r\nAngEmpty=1\r\n");
    Open();
    ShowActive();
    QTest::mouseMove(Controls().Button1, {10, 10});
    EXPECT_EQ(Controls().Button1->toolTip(), "abc 0 ALFA");
    QTest::mouseMove(Controls().Button3, {10, 10});
    EXPECT_EQ(Controls().Button3->toolTip(), Shown(SettingsSummary(Form().State())));
}

// Closing writes back the position, the model, the remap, the search mode and the text values,
// including the empty angle and the "none" remap. Keys appear in the order the expectations spell
// out.
TEST_F(MainWindow, ClosingWritesTheSettingsAndKeepsForeignContent) {
    WriteSettings(Fixture("windows_crlf.ini"));
    TForm1& form = Open();
    form.move(100, 200);
    Controls().TrackBar1->setValue(33);
    Controls().ComboBoxEx1->setCurrentIndex(37);
    Controls().ComboBox1->lineEdit()->clear();
    Controls().RadioButton3->setChecked(true);
    Close();
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("Left=100\r\nTop=200\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LastModel=33\r\nAngle=90\r\nRemap=37\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("SearchMode=3\r\n"), std::string::npos);
    // The template is saved in code page 1251, so the expected line converts it from UTF-8.
    EXPECT_NE(saved.find("String=" + Utf8ToCp1251("Машина") + "\r\nAngEmpty=1\r\nRemEmpty=1\r\n"),
              std::string::npos);
    // A section the window does not own, with its comment line and its non-ASCII value bytes, must
    // survive the save unchanged.
    EXPECT_NE(saved.find("[Mine]\r\n; kept by the user\r\nNote=\xe7\xe0\xec\xe5\xf2\xea\xe0\r\n"),
              std::string::npos);
    EXPECT_TRUE(messages_.empty());
}

// With the program folder removed while the window is open, Close warns with "Каталог удалён!" and
// does not create the folder again.
TEST_F(MainWindow, DeletedProgramFolder) {
    Open();
    std::filesystem::remove_all(Dir());
    Close();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, "Каталог удалён!");
    EXPECT_EQ(messages_[0].Icon, IconWarning);
    EXPECT_FALSE(std::filesystem::exists(Dir()));
}

}  // namespace
}  // namespace korvalen::ui::qt::test

namespace korvalen::ui::qt::test {
namespace {

// The observer clears the focus whenever a message box is shown. Any key that goes unhandled then
// reaches the window, and each handler must still run only once: one About box, one clipboard
// error, and a PageDown that moves the model from 1 to 2 alone.
TEST_F(MainWindow, EachKeyReachesFormKeyDownOnce) {
    TForm1& form = Open();
    ShowActive();
    // A modal box leaves no widget focused for a moment after it closes; the
    // key, which the focused control ignores, then travels up to the window.
    SetMessageObserver([this](const ShownMessage& message) {
        messages_.push_back(message);
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    });
    Press(Qt::Key_F1);
    EXPECT_EQ(messages_.size(), 1u) << "one About box";
    // Makes the next clipboard copy fail, so C shows an error instead of copying.
    clipboardWorks_ = false;
    Controls().TrackBar1->setFocus();
    Press(Qt::Key_C, {}, 0, "c");
    EXPECT_EQ(messages_.size(), 2u) << "one \"Cannot open clipboard\"";
    Press(Qt::Key_PageDown);
    EXPECT_EQ(form.State().CurrentModel, 2) << "with no control focused, the window's step alone";
}

// Return on a focused button is the contract's; the keypad's Enter too.
TEST_F(MainWindow, KeypadEnterPressesTheFocusedButton) {
    // Keypad Enter on the focused Button2 must press it, the same as Return does.
    Open();
    ShowActive();
    Controls().Button2->setFocus();
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(Form().State().CurrentModel, 1) << "the random choice ran";
}

// Every picture is 150 x 320, taller than the window's controls reach. The sampled points inside
// the slider, the radio button, the panel and the remap list must not show the picture's blue.
TEST_F(MainWindow, ControlsAreOpaqueOverATallPicture) {
    RemoveData();
    for (std::int32_t model = 1; model <= 64; ++model) {
        QImage picture(150, 320, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Other tests show that the bottom-left pixel's colour is drawn as transparent, so only
        // this one pixel is green.
        picture.setPixelColor(0, 319, Qt::green);  // the transparent colour, elsewhere unused
        WritePicture(std::string(ModelName(model)) + ".bmp", picture);
    }
    TForm1& form = Open();
    ShowActive();
    const QImage shot = form.grab().toImage();
    const QColor face = form.palette().color(QPalette::Button);
    const struct {
        const char* control;
        QPoint at;  // inside the control, away from its text and marks
    } rows[] = {
        {"slider", {6, 141}},
        {"radio button", {126, 224}},
        {"panel", {145, 300}},
        {"remap list", {9, 174}},
    };
    for (const auto& row : rows) EXPECT_NE(shot.pixelColor(row.at), QColor(Qt::blue)) << row.control;
    // The radio button's point shows the button face colour, so the control paints its own
    // background.
    EXPECT_EQ(shot.pixelColor(126, 224), face);
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::blue)) << "the picture itself is drawn";
}

}  // namespace
}  // namespace korvalen::ui::qt::test
