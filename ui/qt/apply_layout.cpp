/*
 * Places a form's controls as a WindowLayout describes them: position, caption, hint and typing
 * limit, then the tab order, and the window's title. Each control is found by its object name, so
 * the form must name its widgets as the layout does. A control that is not found trips an
 * assertion in debug builds and is skipped otherwise.
 */
#include "ui/qt/apply_layout.h"
#include "ui/qt/text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace korvalen::ui::qt {
namespace {

QWidget* Control(QWidget& window, std::string_view name) {
    QWidget* control = window.findChild<QWidget*>(Text(name));
    Q_ASSERT_X(control, "ApplyLayout", "a described control the form does not make");
    return control;
}

}  // namespace

void ApplyLayout(QWidget& window, const WindowLayout& layout) {
    window.setWindowTitle(Text(layout.Title));
    for (const ControlLayout& described : layout.Controls) {
        QWidget* control = Control(window, described.Name);
        if (!control) continue;
        const ControlRect& place = described.Place;
        control->setGeometry(place.X, place.Y, place.Width, place.Height);
        // An empty caption leaves whatever text the form gave the control.
        if (!described.Caption.empty()) {
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(Text(described.Caption));
            if (auto* label = qobject_cast<QLabel*>(control)) label->setText(Text(described.Caption));
        }
        // The hints set at run time stay unset here.
        if (!described.Hint.empty()) control->setToolTip(Text(described.Hint));
        if (described.MaxLength > 0) {
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setMaxLength(described.MaxLength);
        }
    }
    // A control that is not found sets previous to null, so the next control found starts a new
    // tab chain instead of following the last one.
    QWidget* previous = nullptr;
    for (const ControlLayout* described : layout.TabOrder()) {
        QWidget* control = Control(window, described->Name);
        if (previous && control) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

}  // namespace korvalen::ui::qt
