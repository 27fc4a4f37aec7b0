/*
 * Checks small Qt pieces of the program against tables of inputs and expected results: track bar
 * position and change reports, the display platform choice, the one-line reason for a failed
 * start, the letter a key press stands for, the remap swatches and captions, and the application
 * icon. Widgets are made directly and driven with QTest events, with no window fixture, and each
 * failure is tagged with the row's input.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "ui/qt/app_icon.h"
#include "ui/qt/display_choice.h"
#include "ui/qt/display_failure.h"
#include "ui/qt/physical_keys.h"
#include "ui/qt/remap_list.h"
#include "ui/qt/track_bar.h"

namespace korvalen::ui::qt {
namespace {

// The rows share one bar, so report counts add up: setting 1, where setRange already clamped the
// default 0, reports nothing; 12 reports once; 12 again nothing; 100 is clamped to 64 and reports;
// 64 again nothing; -5 clamps to 1 and reports; 0 clamps to that same 1, so the count stays at 3.
TEST(TrackBar, PositionFromCodeClampsAndReportsOnlyRealChanges) {
    TrackBar bar;
    bar.setRange(1, 64);
    QSignalSpy changes(&bar, &TrackBar::Change);
    const struct {
        int set, position, reports;
    } rows[] = {{1, 1, 0}, {12, 12, 1}, {12, 12, 1}, {100, 64, 2}, {64, 64, 2}, {-5, 1, 3}, {0, 1, 3}};
    for (const auto& row : rows) {
        bar.SetPosition(row.set);
        EXPECT_EQ(bar.Position(), row.position) << row.set;
        EXPECT_EQ(changes.count(), row.reports) << row.set;
    }
}

// Down and PageDown raise the position while Up and PageUp lower it; with a page step of 8,
// PageDown from 30 gives 38 and PageUp gives 22. A fresh bar per row keeps the counts apart, and
// the spy is made after SetPosition so only the key's reports are counted.
TEST(TrackBar, KeysMoveAsOnWindowsAndAlwaysReport) {
    const struct {
        int from, key, to;
    } rows[] = {
        {30, Qt::Key_Right, 31},    {30, Qt::Key_Left, 29},   {30, Qt::Key_Down, 31}, {30, Qt::Key_Up, 29},
        {30, Qt::Key_PageDown, 38}, {30, Qt::Key_PageUp, 22}, {30, Qt::Key_Home, 1},  {30, Qt::Key_End, 64},
        {64, Qt::Key_PageDown, 64}, {1, Qt::Key_Up, 1},
    };
    for (const auto& row : rows) {
        TrackBar bar;
        bar.setRange(1, 64);
        bar.setPageStep(8);
        bar.SetPosition(row.from);
        QSignalSpy changes(&bar, &TrackBar::Change);
        QTest::keyPress(&bar, static_cast<Qt::Key>(row.key));
        EXPECT_EQ(bar.Position(), row.to) << row.from << " key " << row.key;
        EXPECT_EQ(changes.count(), 1) << "one report for the step, even without a move";
        QTest::keyRelease(&bar, static_cast<Qt::Key>(row.key));
        EXPECT_EQ(changes.count(), 2) << "and one at the end of the key press";
    }
}

// Any row with chosen set gives AsIs whatever x11 and wayland say; without it, both gives UseXcb,
// x11 alone AsIs, wayland alone UseWayland and neither None.
TEST(DisplayChoice, Table) {
    const struct {
        bool chosen, x11, wayland;
        DisplayChoice choice;
    } rows[] = {
        {false, true, true, DisplayChoice::UseXcb},      {false, true, false, DisplayChoice::AsIs},
        {false, false, true, DisplayChoice::UseWayland}, {false, false, false, DisplayChoice::None},
        {true, true, true, DisplayChoice::AsIs},         {true, false, false, DisplayChoice::AsIs},
    };
    for (const auto& row : rows) EXPECT_EQ(ChooseDisplay(row.chosen, row.x11, row.wayland), row.choice);
}

// What Qt 6.4 says as it gives up, in place of its lines and an abort.
TEST(DisplayFailure, OneLineSaysWhy) {
    // Qt's closing message, which ends every row, so the one line must be drawn from the messages
    // before it.
    const QString fatal = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. Reinstalling "
        "the "
        "application may fix this problem.\n\nAvailable platform plugins are: xcb, offscreen.\n");
    const struct {
        const char* platform;
        const char* display;
        QStringList messages;
        const char* expected;
    } rows[] = {
        {"xcb",
         ":199",
         {QStringLiteral("could not connect to display :199"),
          QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."),
          fatal},
         "korvalen: cannot open the window: no X server answers at DISPLAY=:199"},
        {"wayland",
         "wayland-0",
         {QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\""), fatal},
         "korvalen: cannot open the window: Qt's Wayland platform plugin is not installed (Debian package "
         "qt6-wayland)"},
        {"wayland",
         "wayland-9",
         {QStringLiteral("Failed to create wl_display (No such file or directory)"),
          QStringLiteral(
              "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."),
          fatal},
         "korvalen: cannot open the window: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9"},
        {"wayland",
         "wayland-0",
         {QStringLiteral("error: XDG_RUNTIME_DIR is invalid or not set in the environment."),
          QStringLiteral("Failed to create wl_display (No such file or directory)"), fatal},
         "korvalen: cannot open the window: XDG_RUNTIME_DIR is not set, where WAYLAND_DISPLAY=wayland-0 "
         "would be"},
        {"cocoa",
         "",
         {QStringLiteral("Could not find the Qt platform plugin \"cocoa\" in \"\""), fatal},
         "korvalen: cannot open the window: Qt has no platform plugin \"cocoa\""},
        {"vnc:size=800x600",
         "",
         {QStringLiteral("Could not load the Qt platform plugin \"vnc\" in \"\" even though it was found."),
          fatal},
         "korvalen: cannot open the window: the platform \"vnc\" did not start (Could not load the Qt "
         "platform "
         "plugin \"vnc\" in \"\" even though it was found.)"},
    };
    for (const auto& row : rows) {
        // The same display wayland-0 yields different reasons depending on the messages, and the
        // vnc row shows the options after the colon dropped from the platform named in the line.
        const QString line = DisplayFailureLine(
            {QString::fromUtf8(row.platform), QString::fromUtf8(row.display), row.messages});
        EXPECT_EQ(line.toStdString(), row.expected) << row.platform;
        // The fatal message holds newlines; none may reach the one line.
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << row.platform;
    }
}

// A nonzero scan code decides the letter whatever the key code: 54 gives C and 38 gives A with
// non-Latin key codes. With scan code 0 the key code decides, so Key_C gives C while Key_1 gives
// 0; scan code 9 gives 0 even with Key_C.
TEST(PhysicalLetter, ByScanCodeUnderAnyLayoutElseByKey) {
    const struct {
        int key;
        quint32 scanCode;
        char letter;
    } rows[] = {
        {0x421, 54, 'C'},  {0x424, 38, 'A'},           {0x410, 41, 'F'},    {0x41A, 27, 'R'},
        {0x42B, 39, 'S'},  {0x427, 53, 'X'},           {Qt::Key_C, 0, 'C'}, {Qt::Key_X, 0, 'X'},
        {Qt::Key_1, 0, 0}, {Qt::Key_PageDown, 117, 0}, {Qt::Key_C, 9, 0},
    };
    for (const auto& row : rows) {
        QKeyEvent event(QEvent::KeyPress, row.key, Qt::NoModifier, row.scanCode, 0, 0);
        EXPECT_EQ(PhysicalLetter(event), row.letter) << row.scanCode;
    }
}

// Indexes 0 to 35 are plain opaque 16 by 16 swatches; 36 and 37 are drawn otherwise, each with
// transparent pixels, and 37 with a cross sharing the colour at (3,3) and (5,5) beside white at
// (6,5).
TEST(RemapList, Images) {
    for (int index = 0; index < 36; ++index) {
        const QImage image = RemapImage(index);
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixel(0, 0), image.pixel(15, 15)) << "one colour, no border";
        EXPECT_EQ(qAlpha(image.pixel(7, 7)), 255);
    }
    EXPECT_EQ(RemapImage(0).pixelColor(3, 3), QColor(0x73, 0x42, 0x31));
    EXPECT_EQ(RemapImage(35).pixelColor(3, 3), QColor(0xC6, 0xB5, 0x52));
    const QImage random = RemapImage(36);
    EXPECT_EQ(qAlpha(random.pixel(0, 0)), 0);
    EXPECT_EQ(random.pixelColor(6, 4), QColor(0xFF, 0x29, 0x10));
    const QImage none = RemapImage(37);
    EXPECT_EQ(qAlpha(none.pixel(2, 2)), 0);
    EXPECT_EQ(none.pixelColor(3, 3), QColor(0x03, 0x0F, 0x21));
    EXPECT_EQ(none.pixelColor(5, 5), QColor(0x03, 0x0F, 0x21)) << "the cross";
    EXPECT_EQ(none.pixelColor(6, 5), QColor(Qt::white));
    // A caption is the index, " - ", then the colour's name.
    EXPECT_EQ(RemapCaption(7), "7 - оранж.-коричневый");
    EXPECT_EQ(RemapCaption(15), "15 - тёмно-синий");
}

// A 48 by 48 image with no alpha channel, black at the corner, at most 256 distinct colours and
// over 100 pure white pixels.
TEST(AppIcon, OpaqueBlackSquareWithAWhiteSignIn256Colours) {
    const QImage icon = AppIconImage();
    ASSERT_EQ(icon.size(), QSize(48, 48));
    EXPECT_FALSE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::black));
    QSet<QRgb> colours;
    int white = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            colours.insert(icon.pixel(x, y));
            white += icon.pixel(x, y) == qRgb(255, 255, 255);
        }
    }
    EXPECT_LE(colours.size(), 256);
    EXPECT_GT(white, 100);
}

// The window shows the pixels the build wrote out: they must be the drawing's,
// in the order and form the image reads them.
TEST(AppIcon, TheWindowShowsTheDrawingTheBuildMade) {
    // Must equal AppIconImage in size and in every pixel.
    EXPECT_EQ(BuiltAppIcon(), AppIconImage());
}

}  // namespace
}  // namespace korvalen::ui::qt
