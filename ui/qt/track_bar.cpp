#include "ui/qt/track_bar.h"

#include <QKeyEvent>

#include <algorithm>

namespace korvalen::ui::qt {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { userActionPending_ = true; });
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (settingFromCode_) return;
        userActionPending_ = false;
        emit Change();
    });
    // The end of a drag is a notification of its own, as on Windows.
    connect(this, &QAbstractSlider::sliderReleased, this, &TrackBar::Change);
}

void TrackBar::SetPosition(int position) {
    position = std::clamp(position, minimum(), maximum());
    if (position == value()) return;
    settingFromCode_ = true;
    setValue(position);
    settingFromCode_ = false;
    emit Change();
}

bool TrackBar::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    // An action that left the position where it was (a page step at the end,
    // a wheel turn at the edge) still reports.
    if (userActionPending_) {
        userActionPending_ = false;
        emit Change();
    }
    return handled;
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
        case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
        case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
        case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
        default: QSlider::keyPressEvent(event); return;
    }
    event->accept();
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!event->isAutoRepeat()) emit Change();  // the end of a key press
            event->accept();
            return;
        default: QSlider::keyReleaseEvent(event);
    }
}

}  // namespace korvalen::ui::qt
