#include "ui/qt/edit_dialog.h"

#include <QKeyEvent>
#include <QScreen>
#include <QValidator>

#include <cmath>

#include "core/cp1251.h"
#include "ui/qt/apply_layout.h"
#include "ui/qt/design_font.h"
#include "ui/qt/hint_style.h"
#include "ui/qt/message_box.h"
#include "ui/qt/physical_keys.h"
#include "ui/template_dialog_logic.h"
#include "ui_edit_dialog.h"

namespace korvalen::ui::qt {
namespace {

constexpr int TypedTemplateLimit = TemplateDialogLogic::TypedTemplateLimit;

// What is typed is what the code page can hold: '?' for the rest.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        const QString fitted = QString::fromStdString(FitToCp1251(input.toStdString()));
        if (fitted.size() != input.size()) position = std::min(position, static_cast<int>(fitted.size()));
        input = fitted;
        return Acceptable;
    }
};

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TForm2::TForm2(QWidget* owner, std::string dialogModelName)
    : QDialog(owner), ui_(std::make_unique<Ui::TForm2>()), dialogModelName_(std::move(dialogModelName)) {
    ui_->setupUi(this);
    ApplyLayout(*this, TemplateDialogLayout);
    resize(TemplateDialogLayout.ClientWidth, TemplateDialogLayout.ClientHeight);
    // The labels keep their size when the dialog is resized.
    for (QWidget* label : {ui_->Label1, ui_->Label2, ui_->Label3}) label->setFixedSize(label->size());
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    for (QLineEdit* edit : {ui_->Edit1, ui_->Edit2, ui_->Edit3}) {
        edit->setValidator(new Cp1251Validator(edit));
        TypeNoSystemKeys(*edit);
    }
    // The main window's controls have theirs from the main window; a Qt
    // hint otherwise stays for about ten seconds.
    for (QWidget* control : findChildren<QWidget*>()) control->setToolTipDuration(HintStyle::Duration);
    // Typing stops at the limit, yet a longer template from the settings file
    // is shown whole: the limit grows to a longer text and shrinks with it.
    connect(ui_->Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui_->Edit1->setMaxLength(std::max(TypedTemplateLimit, static_cast<int>(text.size())));
    });
    ui_->Edit1->setMaxLength(TypedTemplateLimit);

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Button3, &QPushButton::clicked, this, &TForm2::Button3Click);

    ScaleTo(owner && owner->screen() ? owner->screen()->logicalDotsPerInch() : DesignedDotsPerInch);
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

TForm2::~TForm2() = default;

void TForm2::SetTexts(const TemplateTexts& texts) {
    SetTemplate(Text(texts.Template));
    ui_->Edit2->setText(Text(texts.Remap));
    ui_->Edit3->setText(Text(texts.Angle));
}

TemplateTexts TForm2::Texts() const {
    return {ui_->Edit1->text().toStdString(), ui_->Edit2->text().toStdString(),
            ui_->Edit3->text().toStdString()};
}

void TForm2::SetTemplate(const QString& text) {
    ui_->Edit1->setMaxLength(std::max(TypedTemplateLimit, static_cast<int>(text.size())));
    ui_->Edit1->setText(text);
}

void TForm2::ScaleTo(double dotsPerInch) {
    const double factor = dotsPerInch / DesignedDotsPerInch;
    const auto scaled = [factor](int value) { return static_cast<int>(std::lround(value * factor)); };
    setFont(DesignFont(std::max(6, scaled(14))));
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
    // The box the dialog opens in is focused by the program.
    if (!event->spontaneous()) FocusBox(ui_->Edit1);
}

// A Windows edit box selects its whole text when the program gives it the
// focus, so the next key replaces it (Qt does so for Tab already). Selected
// here, not on the focus event: after a message box the dialog is not active
// yet, and its focus comes back later as a window activation.
void TForm2::FocusBox(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(*event);
    if (!event->isAccepted()) QDialog::keyPressEvent(event);
}

void TForm2::FormKeyDown(QKeyEvent& event) {
    // Esc closes the dialog with the cancel result.
    if (event.key() == Qt::Key_Escape) {
        reject();
        event.accept();
        return;
    }
    event.ignore();  // Enter and the rest are the controls' and the default button's
}

void TForm2::Button1Click() {
    const TemplateVerdict verdict = TemplateDialogLogic::Button1Click(Texts());
    if (verdict.Accepted) {
        accept();
        return;
    }
    ShowMessage(this, Text(verdict.Message.Text), Text(verdict.Message.Caption), verdict.Message.Icon);
    QLineEdit* const boxes[] = {ui_->Edit1, ui_->Edit2, ui_->Edit3};
    FocusBox(boxes[static_cast<int>(verdict.Focus)]);
}

void TForm2::Button3Click() {
    const DialogMessage help = TemplateDialogLogic::Button3Click(Texts(), dialogModelName_);
    ShowMessage(this, Text(help.Text), Text(help.Caption), help.Icon);
}

}  // namespace korvalen::ui::qt
