#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/hint_style.h"

int main(int argc, char** argv) {
    // Widget tests need no display; the build sets this too, but a test run
    // by hand must not hang on a missing one.
    // The screen is one that holds every place the settings file takes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KORVALEN_TEST_SCREEN);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(new korvalen::ui::qt::HintStyle);
    return RUN_ALL_TESTS();
}
