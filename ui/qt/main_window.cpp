#include "ui/qt/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>
#include <QWindow>

#include "core/catalogue.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/apply_layout.h"
#include "ui/qt/design_font.h"
#include "ui/qt/hint_style.h"
#include "ui/qt/message_box.h"
#include "ui/qt/physical_keys.h"
#include "ui/qt/remap_list.h"
#include "ui/qt/template_dialog.h"
#include "ui/qt/text.h"
#include "ui/qt/work_area.h"
#include "ui/window_place.h"
#include "ui_main_window.h"

namespace korvalen::ui::qt {
namespace {

constexpr int HintDuration = HintStyle::Duration;

QString FileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

bool PutOnSystemClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // X11 users paste with the middle button too. At exit Qt hands the
    // clipboard (not this) to a clipboard manager, where one runs.
    if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
    return clipboard->text(QClipboard::Clipboard) == text;
}

TForm1::TForm1(WindowEnvironment environment, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      environment_(std::move(environment)),
      logic_(*this, pictures_, std::make_unique<PlatformSettingsStore>(), environment_.ProgramDir,
             environment_.Seed) {
    if (!environment_.PutOnClipboard) environment_.PutOnClipboard = PutOnSystemClipboard;
    // Reading the pictures touches no widget: it runs beside the making of
    // the controls, and the logic takes the pictures when it needs them.
    pictures_.StartReading(environment_.ProgramDir);
    SetUpControls();
    ConnectHandlers();
    hintRest_.setSingleShot(true);
    hintRest_.setInterval(HintStyle::WakeUpDelay);
    connect(&hintRest_, &QTimer::timeout, this, &TForm1::HintRestEnded);
    logic_.InitialiseMainWindow();
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    QObject::disconnect(qApp, nullptr, this, nullptr);  // the logic is gone before the controls
    logic_.FormDestroy();
    // The controls outlive this object's members while QWidget takes them
    // down, and some still signal then (the angle box on losing the focus).
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void TForm1::SetUpControls() {
    // The font is set before the controls exist, so they take it as they are
    // made instead of being laid out again.
    setFont(DesignFont(WindowFont.PixelHeight));
    InstallAccessibleElements();
    ui_->setupUi(this);
    ApplyLayout(*this, MainWindowLayout);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    for (const std::string_view item : AngleBoxDropDown.Items) ui_->ComboBox1->addItem(Text(item));
    ui_->ComboBox1->setEditText(Text(AngleBoxDropDown.Text));
    ui_->ComboBox1->setMaxVisibleItems(AngleBoxDropDown.VisibleItems);
    TrackBar& slider = *ui_->TrackBar1;
    slider.setRange(TrackBar1Slider.Minimum, TrackBar1Slider.Maximum);
    slider.setValue(TrackBar1Slider.Position);
    slider.setPageStep(TrackBar1Slider.PageStep);
    slider.setSingleStep(TrackBar1Slider.LineStep);
    slider.setTickInterval(TrackBar1Slider.TickEvery);
    ui_->ComboBoxEx1->setMaxVisibleItems(RemapListDropDown.VisibleItems);
    ui_->ComboBoxEx1->setIconSize(QSize(RemapImageSide, RemapImageSide));

    // Filled before the list sees it: one model change instead of 38.
    auto* remaps = new QStandardItemModel(RemapItemCount, 1, ui_->ComboBoxEx1);
    for (int index = 0; index < RemapItemCount; ++index) {
        auto* item = new QStandardItem(QIcon(QPixmap::fromImage(RemapImage(index))), RemapCaption(index));
        remaps->setItem(index, item);
    }
    ui_->ComboBoxEx1->setModel(remaps);
    ui_->ComboBoxEx1->setCurrentIndex(-1);  // no selection until the settings give one
    ShowCaptionStart(*ui_->ComboBoxEx1);
    // The combo boxes hand keys on to their edit boxes themselves.
    TypeNoSystemKeys(*ui_->ComboBox1);
    TypeNoSystemKeys(*ui_->ComboBoxEx1);

    // Radios belong to the window but lie over the panel.
    for (QWidget* radio : {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3}) radio->raise();

    ui_->SpeedButton1->setFont(SmallFont(SpeedButtonFont.PixelHeight));
    // Measuring the captions is a cost of every start; in the design font
    // they fit as designed.
    if (!DesignFontInstalled()) FitFont();

    for (QWidget* widget : findChildren<QWidget*>()) widget->setToolTipDuration(HintDuration);
    // Controls are opaque over the window's own drawing, as on Windows: a
    // picture taller than its box must not show through them.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->parentWidget() == this || control->parentWidget() == ui_->Panel1)
            control->setAutoFillBackground(true);
    }
    setToolTipDuration(HintDuration);
    ui_->Button1->setMouseTracking(true);
    ui_->Button3->setMouseTracking(true);
    NameControls(*this);
}

// What the first paint does not need, done once the window is on the screen.
void TForm1::SetUpAfterFirstPaint() {
    pictures_.DecodeAhead();
    // The drop-down list is as wide as its longest caption; measuring all 38
    // would delay the first paint, and the list cannot open before it.
    int widest = 0;
    for (int index = 0; index < RemapItemCount; ++index) {
        widest = std::max(widest, ui_->ComboBoxEx1->fontMetrics().horizontalAdvance(RemapCaption(index)));
    }
    ui_->ComboBoxEx1->view()->setMinimumWidth(widest + ui_->ComboBoxEx1->iconSize().width() + 32);
}

// A wider stand-in is made smaller until every caption fits its control.
void TForm1::FitFont() {
    const QList<QAbstractButton*> captioned{ui_->Button1,      ui_->Button2,      ui_->Button3,
                                            ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3};
    const auto fits = [&] {
        return std::all_of(captioned.begin(), captioned.end(), [](QAbstractButton* button) {
            return button->sizeHint().width() <= button->width();
        });
    };
    QFont font = this->font();
    for (int size = font.pixelSize() - 1; size >= 8 && !fits(); --size) {
        font.setPixelSize(size);
        setFont(font);
    }
}

void TForm1::ConnectHandlers() {
    connect(ui_->TrackBar1, &TrackBar::Change, this,
            [this] { logic_.TrackBar1Change(ui_->TrackBar1->Position()); });
    connect(ui_->ComboBoxEx1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !settingRemapIndex_) logic_.ComboBoxEx1Change(index);
    });
    const auto angleChanged = [this] {
        if (!settingAngleText_) logic_.ComboBox1Change(ui_->ComboBox1->currentText().toStdString());
    };
    connect(ui_->ComboBox1->lineEdit(), &QLineEdit::textChanged, this, angleChanged);
    connect(ui_->ComboBox1, &QComboBox::activated, this, angleChanged);
    const auto onCheck = [this](QRadioButton* radio, void (MainWindowLogic::*handler)()) {
        connect(radio, &QRadioButton::toggled, this, [this, radio, handler](bool checked) {
            radio->setFocusPolicy(RadioButtonTabStop(checked) ? Qt::StrongFocus : Qt::ClickFocus);
            if (checked) (logic_.*handler)();
        });
        radio->setFocusPolicy(RadioButtonTabStop(radio->isChecked()) ? Qt::StrongFocus : Qt::ClickFocus);
    };
    onCheck(ui_->RadioButton1, &MainWindowLogic::RadioButton1Click);
    onCheck(ui_->RadioButton2, &MainWindowLogic::RadioButton2Click);
    onCheck(ui_->RadioButton3, &MainWindowLogic::RadioButton3Click);
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { logic_.Button1Click(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { logic_.Button2Click(); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] { logic_.Button3Click(); });
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { logic_.SpeedButton1Click(); });
}

void TForm1::SetTrackBarPosition(std::int32_t position) {
    ui_->TrackBar1->SetPosition(position);
}

void TForm1::SetRemapIndex(std::int32_t index) {
    settingRemapIndex_ = true;
    ui_->ComboBoxEx1->setCurrentIndex(index);
    settingRemapIndex_ = false;
}

std::int32_t TForm1::RemapIndex() const {
    return ui_->ComboBoxEx1->currentIndex();
}

void TForm1::SetAngleText(std::string_view text) {
    settingAngleText_ = true;
    ui_->ComboBox1->setEditText(Text(text));
    settingAngleText_ = false;
}

void TForm1::CheckRadioButton(std::int32_t searchMode) {
    QRadioButton* const radios[] = {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3};
    radios[searchMode - 1]->setChecked(true);
}

void TForm1::FocusTrackBar() {
    ui_->TrackBar1->setFocus(Qt::OtherFocusReason);
}

void TForm1::SetHint(HintOf control, std::string_view text) {
    QString hint = Text(text);
    // A tooltip breaks lines at LF only.
    hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    switch (control) {
        case HintOf::Form: setToolTip(hint); break;
        case HintOf::Button1: ui_->Button1->setToolTip(hint); break;
        case HintOf::Button3: ui_->Button3->setToolTip(hint); break;
    }
}

// The file holds screen pixels; Qt places a window in its own, which are
// larger at 200 %.
void TForm1::MoveWindow(WindowPlace place) {
    const ScreenPoint frame = FromScreenPixels({place.Left, place.Top}, ScaledScreens());
    PlaceFrame(QPoint(frame.X, frame.Y));
    KeepWithinScreen();
}

void TForm1::PlaceFrame(const QPoint& frame) {
    move(frame);
    // A message box owned by the still hidden window has made its native
    // window already, and moving a made window places its client area; the
    // saved place is the frame's.
    if (QWindow* native = windowHandle(); native && !isVisible()) native->setFramePosition(frame);
}

// A place saved on a larger screen, or at another scale, may leave the window
// partly or wholly out of reach. Before the window is shown its frame is not
// known yet, so this runs once more when it first appears.
void TForm1::KeepWithinScreen() {
    const ScreenRect frame = ScreenRectOf(frameGeometry());
    const ScreenRect fitted = FitIntoWorkArea(frame, WorkAreaOf(frame));
    if (fitted != frame) PlaceFrame(QPoint(fitted.Left, fitted.Top));
}

std::optional<WindowPlace> TForm1::CurrentPlace() const {
    if (closingPlace_) return *closingPlace_;
    if (isMaximized()) return std::nullopt;  // the file keeps the last normal place
    const ScreenPoint frame = ToScreenPixels({pos().x(), pos().y()}, ScaledScreens());
    return WindowPlace{frame.X, frame.Y};
}

bool TForm1::PlaceKnown() const {
    // A Wayland client is never told where its window is: pos() stays 0,0.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TForm1::closeEvent(QCloseEvent* event) {
    closingPlace_ = CurrentPlace();
    QWidget::closeEvent(event);
}

void TForm1::Minimise() {
    showMinimized();
}

void TForm1::Close() {
    close();
}

void TForm1::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    qt::ShowMessage(this, Text(text), Text(caption), icon);
}

void TForm1::ShowErrorBox(std::string_view message) {
    // Platform errors carry file system paths, in the file system's encoding.
    qt::ShowErrorBox(this, FileName(std::string(message)));
}

bool TForm1::PutOnClipboard(std::string_view line) {
    return environment_.PutOnClipboard(Text(line));
}

void TForm1::RunTemplateDialog(TemplateDialogLogic& dialog) {
    TForm2 form(this, dialog);
    form.exec();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // Moves over child controls that they pass on are not over the window's
    // own surface.
    const QPoint at = event->position().toPoint();
    if (!childAt(at)) logic_.FormMouseMove(at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}

namespace {

// The Windows virtual-key code of a key the key table knows; 0 for the rest.
std::uint16_t VirtualKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_PageUp: return vk::PageUp;
        case Qt::Key_PageDown: return vk::PageDown;
        case Qt::Key_Home: return vk::Home;
        case Qt::Key_End: return vk::End;
        case Qt::Key_F1: return vk::F1;
        case Qt::Key_Escape: return vk::Escape;
        default: return static_cast<std::uint16_t>(PhysicalLetter(event));
    }
}

}  // namespace

void TForm1::FormKeyDown(const QKeyEvent& event) {
    const std::uint16_t key = VirtualKey(event);
    if (key == 0) return;
    logic_.FormKeyDown(key, HeldModifiers(event),
                       QApplication::focusWidget() == ui_->ComboBox1 ? Focused::AngleBox : Focused::Other);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The window sees each key once, before the focused control, and never
    // takes it away from it. Watched at the native window, which the system
    // hands every key to exactly once; a key the focused control ignores then
    // travels up through the widgets, and would be seen again there.
    if (event->type() == QEvent::KeyPress && watched == windowHandle() && windowHandle()) {
        // A drop-down list open over the window has the keys to itself.
        if (!QApplication::activePopupWidget()) FormKeyDown(*static_cast<QKeyEvent*>(event));
        return false;
    }
    // The first time the window is seen, its frame is known.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle() && !shownOnce_ &&
        windowHandle()->isExposed()) {
        shownOnce_ = true;
        KeepWithinScreen();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    switch (event->type()) {
        case QEvent::Enter: hintRest_.start(); return false;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel: hintRest_.stop(); return false;
        case QEvent::MouseMove: {
            hintRest_.start();
            if (widget == ui_->Button1) logic_.Button1MouseMove();
            if (widget == ui_->Button3) logic_.Button3MouseMove();
            // Untracked moves reach only this filter; they still tell which
            // control the pointer is over now.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (hintShownFor_ && ControlOf(QApplication::widgetAt(global)) != hintShownFor_)
                hintShownFor_ = nullptr;
            return false;
        }
        case QEvent::ToolTip: return ShowHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
        case QEvent::Leave:
            if (widget == this) hintRest_.stop();
            if (widget == this || widget == hintShownFor_) hintShownFor_ = nullptr;
            return false;
        default: return false;
    }
}

// A hint shows the control's text of that moment, or the window's when the
// control has none; once shown it is not refreshed and does not come back
// until the pointer has left the control.
bool TForm1::ShowHint(QWidget* widget, const QPoint& globalPosition) {
    QWidget* control = ControlOf(widget);
    if (!control || control == hintShownFor_) return true;
    QString text = control->toolTip();
    if (text.isEmpty()) text = toolTip();
    if (text.isEmpty()) return true;
    hintShownFor_ = control;
    QToolTip::showText(globalPosition, text, control, {}, HintDuration);
    return true;
}

// The pointer has rested: the control under it is asked for its hint as Qt
// asks, and ShowHint decides.
void TForm1::HintRestEnded() {
    const QPoint global = QCursor::pos();
    QWidget* widget = QApplication::widgetAt(global);
    if (!widget || widget->window() != this) return;
    QHelpEvent help(QEvent::ToolTip, widget->mapFromGlobal(global), global);
    QCoreApplication::sendEvent(widget, &help);
}

QWidget* TForm1::ControlOf(QWidget* widget) const {
    while (widget && widget != this && widget->parentWidget() != this &&
           widget->parentWidget() != ui_->Panel1) {
        widget = widget->parentWidget();
    }
    return widget && widget->window() == this ? widget : nullptr;
}

void TForm1::RedrawModelView() {
    ++redrawRequests_;
    update();
    RefreshAccessibleTexts(*this);
}

void TForm1::paintEvent(QPaintEvent*) {
    if (!painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &TForm1::SetUpAfterFirstPaint, Qt::QueuedConnection);
    }
    const ModelView view = logic_.FormPaint();
    QPainter painter(this);
    DrawModelView(painter, view);
}

void TForm1::DrawModelView(QPainter& painter, const ModelView& view) {
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), face);
    if (view.Box) {
        const PaintRect& box = *view.Box;
        painter.setPen(QPen(QColor(PictureBoxFrame.Red, PictureBoxFrame.Green, PictureBoxFrame.Blue), 0));
        painter.setBrush(QColor(PictureBoxFill.Red, PictureBoxFill.Green, PictureBoxFill.Blue));
        // The outline covers one pixel more than the rectangle's size.
        painter.drawRect(QRect(box.Left, box.Top, box.Right - box.Left - 1, box.Bottom - box.Top - 1));
        painter.setBrush(Qt::NoBrush);
        DrawPicture(painter, view.PictureAt.X, view.PictureAt.Y, pictures_.PictureOf(view.Model));
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(face);
    const QRect where(view.NameAt.X, view.NameAt.Y, width(), height());
    painter.drawText(where, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text(view.Name));
}

}  // namespace korvalen::ui::qt
