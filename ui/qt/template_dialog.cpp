#include "ui/qt/template_dialog.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "ui/main_window_logic.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/apply_layout.h"
#include "ui/qt/design_font.h"
#include "ui/qt/hint_style.h"
#include "ui/qt/message_box.h"
#include "ui/qt/physical_keys.h"
#include "ui/qt/text.h"
#include "ui/qt/work_area.h"
#include "ui_template_dialog.h"

namespace korvalen::ui::qt {
namespace {

constexpr int TypedTemplateLimit = TemplateDialogLogic::TypedTemplateLimit;

}  // namespace

TForm2::TForm2(QWidget* owner, TemplateDialogLogic& logic)
    : QDialog(owner), ui_(std::make_unique<Ui::TForm2>()), logic_(logic) {
    ui_->setupUi(this);
    ApplyLayout(*this, TemplateDialogLayout);
    NameControls(*this, TemplateDialogLayout);
    resize(TemplateDialogLayout.ClientWidth, TemplateDialogLayout.ClientHeight);
    // The labels keep their size when the dialog is resized.
    for (QWidget* label : {ui_->Label1, ui_->Label2, ui_->Label3}) label->setFixedSize(label->size());
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    // The main window's controls have theirs from the main window; a Qt
    // hint otherwise stays for about ten seconds.
    for (QWidget* control : findChildren<QWidget*>()) control->setToolTipDuration(HintStyle::Duration);
    // Qt's limit cuts a text set from code too: it grows to a longer text
    // and shrinks with it, so only typing stops at the limit.
    // Setting the limit sets the text again, the caret to its end: only a
    // new limit is set.
    connect(ui_->Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int limit = std::max(TypedTemplateLimit, static_cast<int>(text.size()));
        if (ui_->Edit1->maxLength() != limit) ui_->Edit1->setMaxLength(limit);
    });
    for (const TemplateBox box : {TemplateBox::Edit1, TemplateBox::Edit2, TemplateBox::Edit3}) {
        TypeNoSystemKeys(*Box(box));
        connect(Box(box), &QLineEdit::textEdited, this, [this, box](const QString& text) {
            logic_.EditChange(box, text.toStdString(), static_cast<std::size_t>(Box(box)->cursorPosition()));
        });
    }
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { logic_.Button1Click(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { logic_.Button2Click(); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] { logic_.Button3Click(); });

    ScaleTo(owner && owner->screen() ? owner->screen()->logicalDotsPerInch() : DesignedDotsPerInch);
    logic_.FormCreate(*this);
}

TForm2::~TForm2() {
    if (QWindow* native = windowHandle()) native->removeEventFilter(this);
}

QLineEdit* TForm2::Box(TemplateBox box) const {
    switch (box) {
        case TemplateBox::Edit2: return ui_->Edit2;
        case TemplateBox::Edit3: return ui_->Edit3;
        case TemplateBox::Edit1: break;
    }
    return ui_->Edit1;
}

TemplateTexts TForm2::Texts() const {
    return {ui_->Edit1->text().toStdString(), ui_->Edit2->text().toStdString(),
            ui_->Edit3->text().toStdString()};
}

void TForm2::SetBoxText(TemplateBox box, std::string_view text) {
    QLineEdit* edit = Box(box);
    const QString shown = Text(text);
    const int caret = edit->cursorPosition();
    const int limit = std::max(TypedTemplateLimit, static_cast<int>(shown.size()));
    if (box == TemplateBox::Edit1 && edit->maxLength() != limit) edit->setMaxLength(limit);
    edit->setText(shown);
    edit->setCursorPosition(std::min(caret, static_cast<int>(shown.size())));
}

void TForm2::PlaceCaret(TemplateBox box, std::size_t caret) {
    Box(box)->setCursorPosition(static_cast<int>(caret));
}

void TForm2::ScaleTo(double dotsPerInch) {
    const double factor = dotsPerInch / DesignedDotsPerInch;
    const auto scaled = [factor](int value) { return static_cast<int>(std::lround(value * factor)); };
    setFont(DesignFont(std::max(6, scaled(WindowFont.PixelHeight))));
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect designed = control->geometry();
        const QSize size(scaled(designed.width()), scaled(designed.height()));
        if (control->minimumSize() == control->maximumSize()) control->setFixedSize(size);
        control->setGeometry(QRect(QPoint(scaled(designed.x()), scaled(designed.y())), size));
    }
    resize(scaled(width()), scaled(height()));
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // The system's frame is known once the dialog is on the screen: its
    // place is looked at again then.
    if (QWindow* native = windowHandle()) native->installEventFilter(this);
    logic_.FormShow();
    FocusBox(focused_);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && !framed_ &&
        windowHandle()->isExposed()) {
        framed_ = true;
        logic_.FormShow();
    }
    return QDialog::eventFilter(watched, event);
}

// Selected here, not on the focus event: after a message box the dialog is
// not active yet, and its focus comes back later as a window activation,
// which Qt does not select on (Tab does).
void TForm2::FocusBox(TemplateBox box) {
    focused_ = box;
    QLineEdit* edit = Box(box);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void TForm2::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    qt::ShowMessage(this, Text(text), Text(caption), icon);
}

ScreenRect TForm2::OwnerFrame() const {
    const QWidget* owner = parentWidget();
    return ScreenRectOf(owner ? owner->frameGeometry() : frameGeometry());
}

// Before the system has framed the dialog, its frame is guessed from the
// owner's, which the same window manager drew.
ScreenRect TForm2::DialogFrame() const {
    QRect frame = frameGeometry();
    if (const QWidget* owner = parentWidget(); frame == geometry() && owner) {
        const QRect outer = owner->frameGeometry(), inner = owner->geometry();
        frame.adjust(outer.left() - inner.left(), outer.top() - inner.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    }
    return ScreenRectOf(frame);
}

ScreenRect TForm2::WorkAreaOf(ScreenRect frame) const {
    return qt::WorkAreaOf(frame);
}

void TForm2::MoveDialog(std::int32_t left, std::int32_t top) {
    const ScreenRect frame = DialogFrame();
    // move() places the frame once the system has framed the dialog, the
    // client area before: the guessed margin is added then.
    const QPoint by =
        frameGeometry() == geometry() ? geometry().topLeft() - QPoint(frame.Left, frame.Top) : QPoint();
    move(QPoint(left, top) + by);
}

void TForm2::EndDialog() {
    done(logic_.Result() ? Accepted : Rejected);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        logic_.FormKeyDown(vk::Escape);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Enter and the rest are the controls' and the default button's
}

void TForm2::closeEvent(QCloseEvent* event) {
    logic_.FormClose();
    QDialog::closeEvent(event);
}

}  // namespace korvalen::ui::qt
