#pragma once

#include <QString>
#include <QStringList>

namespace korvalen::ui::qt {

// What Qt said while it tried to open the display, and where it tried.
struct DisplayAttempt {
    QString Platform;        // the platform plugin asked for: "xcb", "wayland", ...
    QString Display;         // DISPLAY, or WAYLAND_DISPLAY for Wayland
    QStringList QtMessages;  // Qt's lines, the last its fatal one
};

// The one line on standard error for a display that could not be opened,
// without the line break.
QString DisplayFailureLine(const DisplayAttempt& attempt);

// Until it is destroyed, Qt's messages and whatever else is written to
// standard error are held back, and a fatal one (a
// display that cannot be opened, a platform plugin that is not there) ends
// the program with the line above and exit code 1 instead of Qt's lines and
// an abort. The messages held back are passed on when it goes.
class DisplayFailureGuard {
public:
    explicit DisplayFailureGuard(QString platform, QString display);
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

}  // namespace korvalen::ui::qt
