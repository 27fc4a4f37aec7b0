#include "ui/qt/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/qt/close_on_signal.h"

namespace korvalen::ui::qt {
namespace {

MessageObserver& Observer() {
    static MessageObserver observer;
    return observer;
}

QMessageBox::Icon QtIcon(unsigned icon) {
    switch (icon) {
        case IconError: return QMessageBox::Critical;
        case IconWarning: return QMessageBox::Warning;
        case IconInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

void SetMessageObserver(MessageObserver observer) {
    Observer() = std::move(observer);
}

void ShowMessage(QWidget* owner, const QString& text, const QString& caption, unsigned icon) {
    if (Observer()) {
        Observer()({owner, text, caption, icon});
        return;
    }
    if (ClosingOnSignal()) return;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QtIcon(icon), caption, shown, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowErrorBox(QWidget* owner, const QString& message) {
    // The program file running is the window program that korvalen handed its
    // process to, but korvalen passes its arguments on unchanged, so argv[0]
    // still names the program the user started.
    QString name = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    if (name.isEmpty()) name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ShowMessage(owner, message, name, IconError);
}

}  // namespace korvalen::ui::qt
