/*
 * Runs the main window: its controls, the state behind them, the settings file and the hints. The
 * constructor builds the controls, connects their handlers, loads the settings into state_ and
 * then installs an application-wide event filter. Handlers write into state_, and
 * updatingControls_ and settingAngleText_ stop them from writing back while the code sets a
 * control itself. Every key press, mouse move and hint request in the window passes through
 * eventFilter, which routes them to FormKeyDown, the buttons' hint updates and ShowHint.
 * Destruction runs FormDestroy, which writes state_ back to the settings file.
 */
#include "ui/main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>

#include <array>

#include "core/catalogue.h"
#include "core/integer_text.h"
#include "core/settings.h"
#include "platform/files.h"
#include "ui/design_font.h"
#include "ui/edit.h"
#include "ui/message_box.h"
#include "ui/physical_keys.h"
#include "ui/remap_list.h"
#include "ui_edit.h"
#include "ui_main.h"

namespace korvalen::ui {
namespace {

// How long a hint stays up. It is set on every control and passed to QToolTip::showText.
constexpr int HintDuration = 2500;  // ms

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// Settings and file paths are held as bytes, and QFile::decodeName turns them into a QString with
// the local file-name encoding.
QString FileName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QString AboutText() {
    // Lines are joined with CRLF and shown whole by ShowAbout.
    return QStringLiteral(
        "Korvalen 1.1\r\n"
        "Автор: Korvalen contributors\r\n"
        "26.06.2008\r\n"
        "E-mail: korvalen@example.org\r\n"
        "E-mail: support@example.org\r\n"
        "Сделано в России.\r\n"
        "\r\n"
        "Скачано с https://korvalen.example.org/\r\n"
        "Наш форум https://forum.example.org/korvalen");
}

}  // namespace

// Sets the text, then reads it back. It returns false when the clipboard does not hold the text
// afterwards, and Button1Click reports that as an error.
bool PutOnSystemClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

// The controls must exist before handlers connect to them. Handlers are connected before
// InitialiseMainWindow, so setting the controls from the settings runs them. The filter is
// installed last, once there is something to route to.
TForm1::TForm1(WindowEnvironment environment, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), environment_(std::move(environment)) {
    // An environment that supplies no clipboard function gets the system clipboard.
    if (!environment_.PutOnClipboard) environment_.PutOnClipboard = PutOnSystemClipboard;
    SetUpControls();
    ConnectHandlers();
    InitialiseMainWindow();
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    // The filter is removed first so no event reaches the window while it is being taken down.
    // FormDestroy does its work only once.
    qApp->removeEventFilter(this);
    FormDestroy();
    // The controls outlive this object's members while QWidget takes them
    // down, and some still signal then (the angle box on losing the focus).
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void TForm1::SetUpControls() {
    // The font is set before the controls exist, so they take it as they are
    // made instead of being laid out again.
    setFont(DesignFont(14));
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Fixed 162 by 311. FitFont and the picture box are measured against these sizes.
    setFixedSize(162, 311);
    setAutoFillBackground(false);
    // FormPaint fills the whole rect itself, so Qt is told not to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button reach mouseMoveEvent, which sets the window's hint over the
    // picture.
    setMouseTracking(true);

    QPalette colours = palette();
    // The window's face uses the button colour, the same colour FormPaint fills with.
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    // Filled before the list sees it: one model change instead of 38.
    auto* remaps = new QStandardItemModel(RemapItemCount, 1, ui_->ComboBoxEx1);
    for (int index = 0; index < RemapItemCount; ++index) {
        // The model is parented to the list and owned by it. Each row has the remap's image as its
        // icon and its caption as its text.
        auto* item = new QStandardItem(QIcon(QPixmap::fromImage(RemapImage(index))), RemapCaption(index));
        remaps->setItem(index, item);
    }
    ui_->ComboBoxEx1->setModel(remaps);
    ui_->ComboBoxEx1->setCurrentIndex(-1);  // no selection until the settings give one

    // Radios belong to the window but lie over the panel.
    for (QWidget* radio : {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3}) radio->raise();

    QFont small(QStringLiteral("Small Fonts"));
    // Qt's font matching picks another family when this one is missing.
    small.setPixelSize(9);
    ui_->SpeedButton1->setFont(small);
    // Runs after setupUi because it compares each button's sizeHint with its laid-out width.
    FitFont();

    int widest = 0;
    for (int index = 0; index < RemapItemCount; ++index) {
        widest = std::max(widest, ui_->ComboBoxEx1->fontMetrics().horizontalAdvance(RemapCaption(index)));
    }
    // The drop-down is as wide as the widest caption plus the icon width and a 32 px margin, so
    // captions are not cut where the box itself is narrower.
    ui_->ComboBoxEx1->view()->setMinimumWidth(widest + ui_->ComboBoxEx1->iconSize().width() + 32);

    // findChildren covers only the widgets that exist now; a control made later keeps Qt's own
    // duration.
    for (QWidget* widget : findChildren<QWidget*>()) widget->setToolTipDuration(HintDuration);
    setToolTipDuration(HintDuration);
    // With tracking on, moves over these buttons reach the filter without a pressed button, so
    // their hint text is rebuilt just before it shows.
    ui_->Button1->setMouseTracking(true);
    ui_->Button3->setMouseTracking(true);
}

// A wider stand-in is made smaller until every caption fits its control.
void TForm1::FitFont() {
    // Each size is tried only while some caption is still too wide. Starting at 14 it tries 13,
    // then 12, and stops at the first size where every sizeHint fits. 8 is the smallest tried and
    // stays even if captions still do not fit.
    const QList<QAbstractButton*> captioned{ui_->Button1, ui_->Button2, ui_->Button3,
                                            ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3};
    const auto fits = [&] {
        return std::all_of(captioned.begin(), captioned.end(),
                           [](QAbstractButton* button) { return button->sizeHint().width() <= button->width(); });
    };
    QFont font = this->font();
    for (int size = font.pixelSize() - 1; size >= 8 && !fits(); --size) {
        font.setPixelSize(size);
        setFont(font);
    }
}

void TForm1::ConnectHandlers() {
    connect(ui_->TrackBar1, &TrackBar::Change, this, &TForm1::TrackBar1Change);
    // Index -1, from an empty selection, does not run the handler.
    connect(ui_->ComboBoxEx1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) ComboBoxEx1Change();
    });
    // textChanged covers typing and activated covers picking from the list; running
    // ComboBox1Change twice for one change leaves the same state.
    connect(ui_->ComboBox1->lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!settingAngleText_) ComboBox1Change();
    });
    connect(ui_->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    // toggled fires for the button that is unchecked as well, so the mode handler runs only for
    // the newly checked one. The focus policy is also set once here for the state at connect time.
    const auto onCheck = [this](QRadioButton* radio, void (TForm1::*handler)()) {
        connect(radio, &QRadioButton::toggled, this, [this, radio, handler](bool checked) {
            // Windows makes only the checked button of a group a tab stop.
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            if (checked) (this->*handler)();
        });
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    onCheck(ui_->RadioButton1, &TForm1::RadioButton1Click);
    onCheck(ui_->RadioButton2, &TForm1::RadioButton2Click);
    onCheck(ui_->RadioButton3, &TForm1::RadioButton3Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
}

void TForm1::InitialiseMainWindow() {
    // The seed must come first: InitialRecentPicks already draws from random_.
    random_.seed(environment_.Seed);
    recentPicks_ = InitialRecentPicks(random_);

    state_.ProgramDir = environment_.ProgramDir;
    // FormPaint gives the track bar the focus on the first paint.
    focusPending_ = true;
    // These defaults are the state handed to the settings loader.
    state_.SearchMode = SearchFast;
    state_.CurrentModel = 1;
    state_.Angle = 0;
    state_.RemapChoice = 0;
    state_.Template.clear();

    LoadSettings();

    // Checking runs the button's handler, which sets the same mode.
    QRadioButton* const radios[] = {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3};
    // SearchMode is used as a 1-based index, so mode 1 checks RadioButton1.
    radios[state_.SearchMode - 1]->setChecked(true);

    pictures_.LoadPictures(FileName(state_.ProgramDir), [this](const QString& message) {
        // Picture load errors appear as boxes with no icon.
        ShowMessage(this, message, ErrorCaption, IconNone);
    });

    // The remap list starts with no selection, so setting it always runs
    // ComboBoxEx1Change, which here only recomputes RemapEmpty.
    updatingControls_ = true;
    ui_->TrackBar1->SetPosition(state_.CurrentModel);
    SetRemapIndex(state_.RemapChoice);
    SetAngleText(state_.AngleEmpty ? QString() : QString::number(state_.Angle));
    updatingControls_ = false;
}

void TForm1::LoadSettings() {
    const std::string path = SettingsPath(state_.ProgramDir);
    const auto file = platform::ReadProfileFile(path);
    // A missing file is only a warning: the loader still runs with an empty result and state_
    // keeps its values from there.
    if (!file) {
        ShowMessage(this, QStringLiteral("Файл Settings.ini не найден"), ErrorCaption, IconWarning);
    }
    const LoadedSettings loaded = korvalen::LoadSettings(file, state_);
    state_ = loaded.State;
    // The window opens where the settings put it.
    move(loaded.Place.Left, loaded.Place.Top);
}

void TForm1::FormDestroy() {
    // Runs at most once.
    if (destroyed_) return;
    destroyed_ = true;
    pictures_.FreePictures();
    SaveSettings();
}

void TForm1::SaveSettings() {
    // When the program's directory is gone, nothing is written.
    if (!platform::DirectoryExists(state_.ProgramDir)) {
        ShowMessage(this, QStringLiteral("Каталог удалён!"), ErrorCaption, IconWarning);
        return;
    }
    const std::string path = SettingsPath(state_.ProgramDir);
    // Foreign sections are kept by editing the file as it is; one that exists
    // but cannot be read is not overwritten with only the program's keys.
    const bool exists = platform::FileExists(path);
    // A missing file counts as empty text. A file that exists but cannot be read gives an empty
    // optional, which stops the save below.
    const auto old = exists ? platform::ReadWholeFile(path) : std::optional<std::string>("");
    if (!old) {
        ShowErrorBox(this, FileName(platform::RefusedWrite(path).Message));
        return;
    }
    // The place taken in closeEvent wins. Without a close, the window's place now is used, and a
    // maximised window gives none.
    const std::optional<WindowPlace> place = closingPlace_ ? *closingPlace_ : CurrentPlace();
    // ReplaceFile returns an error only on failure.
    if (const auto error = platform::ReplaceFile(path, korvalen::SaveSettings(*old, state_, place))) {
        ShowErrorBox(this, FileName(error->Message));
    }
}

std::optional<WindowPlace> TForm1::CurrentPlace() const {
    if (isMaximized()) return std::nullopt;  // the file keeps the last normal place
    return WindowPlace{pos().x(), pos().y()};
}

void TForm1::closeEvent(QCloseEvent* event) {
    closingPlace_ = CurrentPlace();
    QWidget::closeEvent(event);
}

void TForm1::TrackBar1Change() {
    // Only a move made by the user is copied; the view is redrawn either way.
    if (!updatingControls_) state_.CurrentModel = ui_->TrackBar1->Position();
    RedrawModelView();
}

void TForm1::ComboBoxEx1Change() {
    if (!updatingControls_) state_.RemapChoice = ui_->ComboBoxEx1->currentIndex();
    // RemapEmpty follows RemapChoice even while updatingControls_ is set.
    state_.RemapEmpty = state_.RemapChoice == RemapNone;
}

// "36" sets Angle to 36. "400" or "3x" keep the old Angle, yet AngleEmpty is false. An empty text
// sets AngleEmpty and keeps Angle.
void TForm1::ComboBox1Change() {
    const QString text = ui_->ComboBox1->currentText();
    if (text.isEmpty()) {
        state_.AngleEmpty = true;
        return;
    }
    state_.AngleEmpty = false;
    // A half-typed or invalid text leaves the last valid angle in force.
    const auto value = ReadInteger(text.toStdString());
    if (value && *value >= 0 && *value < 360) state_.Angle = *value;
}

void TForm1::RadioButton1Click() { state_.SearchMode = SearchFast; }
void TForm1::RadioButton2Click() { state_.SearchMode = SearchSlow; }
void TForm1::RadioButton3Click() { state_.SearchMode = SearchAny; }

void TForm1::Button1Click() {
    // The line is built from state_ and random_ at the moment of the click.
    if (!environment_.PutOnClipboard(Text(BuildClipboardLine(state_, random_)))) {
        ShowErrorBox(this, QStringLiteral("Cannot open clipboard"));
    }
}

void TForm1::Button1MouseMove() { ui_->Button1->setToolTip(Text(BuildClipboardLine(state_, random_))); }

// PickRandomModel uses the list's current index and recentPicks_. The new position and index then
// run the change handlers, which copy them into state_.
void TForm1::Button2Click() {
    const RandomPick pick = PickRandomModel(state_.SearchMode, state_.CurrentModel,
                                            ui_->ComboBoxEx1->currentIndex(), recentPicks_, random_);
    ui_->TrackBar1->SetPosition(pick.Model);
    SetRemapIndex(pick.Remap);
}

void TForm1::Button3Click() { EditTemplate(); }

void TForm1::Button3MouseMove() {
    QString summary = Text(SettingsSummary(state_));
    // The summary has CRLF breaks, and the hint takes LF.
    summary.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui_->Button3->setToolTip(summary);
}

void TForm1::SpeedButton1Click() { ShowAbout(); }

void TForm1::ShowAbout() { ShowMessage(this, AboutText(), QStringLiteral("О программе"), IconInformation); }

void TForm1::EditTemplate() {
    // The texts are copied out while the dialog exists. The dialog's scope ends before state_
    // changes, so it is gone when the list and angle box are updated.
    std::array<QString, 3> texts;
    bool confirmed = false;
    {
        TForm2 dialog(this);
        dialog.SetTemplate(Text(state_.Template));
        // The static name is set before exec, while the dialog is shown.
        TForm2::DialogModelName = ModelName(state_.CurrentModel);
        // The remap box is empty when there is no remap, "RND" for the random one, and the index
        // number otherwise.
        if (!state_.RemapEmpty) {
            dialog.Controls().Edit2->setText(state_.RemapChoice == RemapRandom
                                                 ? QStringLiteral("RND")
                                                 : QString::number(state_.RemapChoice));
        }
        if (!state_.AngleEmpty) dialog.Controls().Edit3->setText(QString::number(state_.Angle));
        confirmed = dialog.exec() == QDialog::Accepted;
        texts = {dialog.Controls().Edit1->text(), dialog.Controls().Edit2->text(), dialog.Controls().Edit3->text()};
    }
    // On cancel, state_ and the controls are left as they were.
    if (!confirmed) return;

    state_.Template = texts[0].toStdString();
    const std::string remap = texts[1].toStdString();
    if (remap.empty()) {
        state_.RemapEmpty = true;
        SetRemapIndex(RemapNone);
    } else {
        // The list follows, and ComboBoxEx1Change takes RemapChoice from it.
        state_.RemapEmpty = false;
        // "5" selects index 5, a random text selects RemapRandom, and unreadable text selects 0.
        SetRemapIndex(IsRandomRemapText(remap) ? RemapRandom : ReadInteger(remap).value_or(0));
    }
    const std::string angle = texts[2].toStdString();
    state_.AngleEmpty = angle.empty();
    // An unreadable angle becomes 0.
    if (!angle.empty()) state_.Angle = ReadInteger(angle).value_or(0);
    // SetAngleText keeps textChanged from running ComboBox1Change over the state set above.
    SetAngleText(texts[2]);
}

void TForm1::SetRemapIndex(int index) {
    // setCurrentIndex emits nothing for the index already selected, so the handler is called
    // directly and RemapEmpty is recomputed either way.
    if (ui_->ComboBoxEx1->currentIndex() == index) {
        ComboBoxEx1Change();
    } else {
        ui_->ComboBoxEx1->setCurrentIndex(index);
    }
}

void TForm1::SetAngleText(const QString& text) {
    settingAngleText_ = true;
    ui_->ComboBox1->setEditText(text);
    settingAngleText_ = false;
}

void TForm1::FormMouseMove(QPoint position) {
    // The bounds match the box drawn from (1, 1). With a width of 100, x = 0 is outside and x =
    // 100 is inside.
    const bool overPicture = position.x() > 0 && position.x() <= pictures_.MaxPictureWidth() &&
                             position.y() > 0 && position.y() <= pictures_.PictureBoxHeight();
    setToolTip(overPicture ? Text(ModelCaption(state_)) : QString());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // Moves over child controls that they pass on are not over the window's
    // own surface.
    if (!childAt(event->position().toPoint())) FormMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TForm1::FormKeyDown(QKeyEvent& event) {
    // Page and Home/End keys belong to the angle box while it has the focus.
    const bool angleBoxFocused = QApplication::focusWidget() == ui_->ComboBox1;
    const int before = state_.CurrentModel;
    switch (event.key()) {
        case Qt::Key_PageUp:
            if (!angleBoxFocused && state_.CurrentModel > 1) --state_.CurrentModel;
            break;
        case Qt::Key_PageDown:
            if (!angleBoxFocused && state_.CurrentModel < ModelCount) ++state_.CurrentModel;
            break;
        case Qt::Key_Home:
            if (!angleBoxFocused) state_.CurrentModel = 1;
            break;
        case Qt::Key_End:
            if (!angleBoxFocused) state_.CurrentModel = ModelCount;
            break;
        case Qt::Key_F1: ShowAbout(); return;
        case Qt::Key_Escape: showMinimized(); return;
        default: break;
    }
    // state_ is already updated, so the track bar is set without its handler copying it back.
    if (state_.CurrentModel != before) {
        updatingControls_ = true;
        ui_->TrackBar1->SetPosition(state_.CurrentModel);
        updatingControls_ = false;
        RedrawModelView();
        return;
    }
    // Letters come from PhysicalLetter, so they work with any keyboard layout. Alt+X closes only
    // with no other modifier: Ctrl+Alt+X does nothing.
    switch (PhysicalLetter(event)) {
        case 'A': ui_->RadioButton3->setChecked(true); break;
        case 'F': ui_->RadioButton1->setChecked(true); break;
        case 'S': ui_->RadioButton2->setChecked(true); break;
        case 'R': ui_->Button2->click(); break;
        case 'C': ui_->Button1->click(); break;
        case 'X': {
            const auto modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                        Qt::MetaModifier);
            if (modifiers == Qt::AltModifier) close();
            break;
        }
        default: break;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events for the whole application and acts only on widgets in this window.
    if (!widget || widget->window() != this) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The window sees each key once, before the focused control, and
            // never takes it away from it.
            QWidget* focus = QApplication::focusWidget();
            // An ignored key press travels up the parent chain. Acting only on its delivery to the
            // focused widget, or to the window when nothing has the focus, handles each key once.
            if (widget == focus || (!focus && widget == this)) FormKeyDown(*static_cast<QKeyEvent*>(event));
            return false;
        }
        case QEvent::MouseMove: {
            if (widget == ui_->Button1) Button1MouseMove();
            if (widget == ui_->Button3) Button3MouseMove();
            // Untracked moves reach only this filter; they still tell which
            // control the pointer is over now.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // Leaving the hinted control clears it, so its hint can show again when the pointer
            // returns.
            if (hintShownFor_ && ControlOf(QApplication::widgetAt(global)) != hintShownFor_) hintShownFor_ = nullptr;
            return false;
        }
        // Hint requests are always consumed, so Qt never shows its own hint here.
        case QEvent::ToolTip: return ShowHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
        case QEvent::Leave:
            if (widget == this || widget == hintShownFor_) hintShownFor_ = nullptr;
            return false;
        default: return false;
    }
}

// A hint shows the control's text of that moment, or the window's when the
// control has none; once shown it is not refreshed and does not come back
// until the pointer has left the control.
bool TForm1::ShowHint(QWidget* widget, const QPoint& globalPosition) {
    // ControlOf turns a part of a control into the control, so a hint is shown once per control
    // and not once per part.
    QWidget* control = ControlOf(widget);
    if (!control || control == hintShownFor_) return true;
    QString text = control->toolTip();
    if (text.isEmpty()) text = toolTip();
    if (text.isEmpty()) return true;
    hintShownFor_ = control;
    QToolTip::showText(globalPosition, text, control, {}, HintDuration);
    return true;
}

QWidget* TForm1::ControlOf(QWidget* widget) const {
    // Climbs until it reaches a direct child of the window or of Panel1, so the angle box's line
    // edit maps to the angle box. The window itself maps to itself.
    while (widget && widget != this && widget->parentWidget() != this && widget->parentWidget() != ui_->Panel1) {
        widget = widget->parentWidget();
    }
    return widget && widget->window() == this ? widget : nullptr;
}

void TForm1::RedrawModelView() {
    // update() merges several requests into one paint.
    ++redrawRequests_;
    update();
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FormPaint(painter);
}

void TForm1::FormPaint(QPainter& painter) {
    // Done on the first paint, once the window is showing.
    if (focusPending_) {
        ui_->TrackBar1->setFocus(Qt::OtherFocusReason);
        focusPending_ = false;
    }
    const QColor face = palette().color(QPalette::Button);
    // Covers the whole window, as WA_OpaquePaintEvent requires.
    painter.fillRect(rect(), face);
    DrawModelBox(painter);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The name is drawn on an opaque background in the face colour.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(face);
    const QString name = QString::fromLatin1(ModelName(state_.CurrentModel));
    // Drawn 10 px right of the picture box and 10 px from the top.
    const QRect where(pictures_.MaxPictureWidth() + 10, 10, width(), height());
    painter.drawText(where, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
}

void TForm1::DrawModelBox(QPainter& painter) {
    // Without pictures, only the face and the name are painted.
    if (!pictures_.Loaded()) return;
    const int boxWidth = pictures_.MaxPictureWidth();
    const int boxHeight = pictures_.PictureBoxHeight();
    // From (1, 1) to (boxWidth, boxHeight), the far edges excluded.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(QRect(1, 1, boxWidth - 2, boxHeight - 2));
    painter.setBrush(Qt::NoBrush);
    const QImage& picture = pictures_.Picture(state_.CurrentModel);
    // Centred on the box measured from 0, not from its frame.
    painter.drawImage(boxWidth / 2 - picture.width() / 2, boxHeight / 2 - picture.height() / 2, picture);
}

}  // namespace korvalen::ui
