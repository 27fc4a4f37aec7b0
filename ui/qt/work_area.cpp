/*
 * Converts Qt rectangles into the program's screen rectangles, right and bottom one past the last
 * pixel, and answers the work area a frame lands on and how each screen scales.
 */
#include "ui/qt/work_area.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace korvalen::ui::qt {

ScreenRect ScreenRectOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

ScreenRect WorkAreaOf(ScreenRect frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return frame;
    std::vector<ScreenRect> whole;
    for (const QScreen* screen : screens) whole.push_back(ScreenRectOf(screen->geometry()));
    // whole is filled in Qt's screen order, so the index ScreenOf gives picks the matching
    // QScreen.
    const QScreen* screen = screens.at(static_cast<qsizetype>(ScreenOf(frame, whole)));
    return ScreenRectOf(screen->availableGeometry());
}

std::vector<ScaledScreen> ScaledScreens() {
    std::vector<ScaledScreen> scaled;
    for (const QScreen* screen : QGuiApplication::screens()) {
        scaled.push_back({ScreenRectOf(screen->geometry()), screen->devicePixelRatio()});
    }
    return scaled;
}

}  // namespace korvalen::ui::qt
