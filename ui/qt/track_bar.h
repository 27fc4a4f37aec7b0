#pragma once

#include <QSlider>

namespace korvalen::ui::qt {

// A horizontal slider that behaves as the Windows track bar users know:
// Right, Down and Page Down move towards the maximum, Left, Up and Page Up
// towards the minimum (QSlider turns Up, Down and the page keys the other
// way). Change() reports, once per notification, every position the user
// causes, even when it does not differ, and a position set from code only
// when it really changes.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    // Clamped into the range; Change() runs inside, before this returns, only
    // if the position moved.
    void SetPosition(int position);

signals:
    void Change();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool settingFromCode_ = false;
    bool userActionPending_ = false;
};

}  // namespace korvalen::ui::qt
