// The window's saved place on the screen the test runs with: the build runs
// these on a large screen, on an 800 x 600 one and on a 1280 x 1024 one at
// 200 % (640 x 512 in the window's own pixels). The file holds screen
// pixels at every scale.
#include <QScreen>

#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

using WindowPlace = WindowTest;

struct PlaceRow {
    QPoint saved, shown;  // in the file, and the frame's place in the window's own pixels
    std::optional<QPoint> savedBack = std::nullopt;  // where it is not the place shown
};

struct ScreenRows {
    QSize frame;  // the offscreen system's frame: 2 of its pixels all round
    std::vector<PlaceRow> rows;
};

ScreenRows RowsFor(const QRect& screen) {
    const std::vector<PlaceRow> common{
        {{200, 150}, {200, 150}},  // fits: used as saved
        {{-150, -20}, {0, 0}},     // the lowest place the file takes
    };
    ScreenRows screenRows{{}, common};
    std::vector<PlaceRow>& rows = screenRows.rows;
    if (screen == QRect(0, 0, 1920, 1200)) {
        screenRows.frame = QSize(166, 315);
        rows.insert(rows.end(), {{{0, 600}, {0, 600}}, {{1270, 1020}, {1270, 885}}});
    } else if (screen == QRect(0, 0, 800, 600)) {
        screenRows.frame = QSize(166, 315);
        rows.insert(rows.end(), {{{0, 600}, {0, 285}}, {{1270, 1020}, {634, 285}}, {{700, 100}, {634, 100}}});
    } else if (screen == QRect(0, 0, 640, 512)) {
        screenRows.frame = QSize(164, 313);  // one of the window's pixels round, at 200 %
        rows = {
            {{200, 150}, {100, 75}, QPoint(200, 150)},
            {{-150, -20}, {0, 0}, QPoint(0, 0)},
            {{0, 600}, {0, 199}, QPoint(0, 398)},
            {{1270, 1020}, {476, 199}, QPoint(952, 398)},
            {{100, 300}, {50, 150}, QPoint(100, 300)},
            {{201, 301}, {101, 151}, QPoint(202, 302)},  // the nearest of the window's pixels
        };
    } else {
        rows.clear();
    }
    return screenRows;
}

TEST_F(WindowPlace, WholeFrameOnTheScreenAndThatPlaceSaved) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const auto [frame, rows] = RowsFor(available);
    ASSERT_FALSE(rows.empty()) << "no rows for a screen of " << available.width() << " x "
                               << available.height();
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.saved.x()) + "," + std::to_string(row.saved.y()));
        WriteSettings("[Position]\r\nLeft=" + std::to_string(row.saved.x()) +
                      "\r\nTop=" + std::to_string(row.saved.y()) + "\r\n");
        TForm1& form = Open();
        ShowActive();
        EXPECT_EQ(form.frameGeometry().size(), frame);
        EXPECT_TRUE(available.contains(form.frameGeometry()))
            << "frame " << form.frameGeometry().x() << "," << form.frameGeometry().y();
        EXPECT_EQ(form.pos(), row.shown);
        Close();
        const QPoint back = row.savedBack.value_or(row.shown);
        const std::string place = "Left=" + std::to_string(back.x()) + "\r\nTop=" + std::to_string(back.y());
        EXPECT_NE(ReadSettings().find(place), std::string::npos) << ReadSettings();
    }
}

// No Settings.ini: the default place, Top 600, where the first warning
// leaves the window.
TEST_F(WindowPlace, FirstStartShowsTheWholeWindow) {
    std::filesystem::remove(SettingsFile());
    TForm1& form = Open();
    ShowActive();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << "frame " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " on a screen of "
        << available.width() << " x " << available.height();
    EXPECT_EQ(form.pos().x(), 0);
}

}  // namespace
}  // namespace korvalen::ui::qt::test
