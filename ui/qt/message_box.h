#pragma once

#include <QString>

#include <functional>

#include "ui/main_window_view.h"

class QWidget;

namespace korvalen::ui::qt {

// One modal box with an OK button, owned by owner. Lines in text may be
// separated by CR LF, as the program's texts are.
void ShowMessage(QWidget* owner, const QString& text, const QString& caption, unsigned icon);

// A platform error raised inside a handler: its message, an error icon, and
// the program file's name as caption; the program goes on.
void ShowErrorBox(QWidget* owner, const QString& message);

// Tests see every box here instead of a window, so none can hang them.
struct ShownMessage {
    QWidget* Owner;
    QString Text;
    QString Caption;
    unsigned Icon;
};
using MessageObserver = std::function<void(const ShownMessage&)>;
void SetMessageObserver(MessageObserver observer);

}  // namespace korvalen::ui::qt
