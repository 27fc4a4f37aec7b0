#include "ui/qt/close_on_signal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <signal.h>

#include "ui/main_window_view.h"
#include "ui/qt/message_box.h"

namespace korvalen::ui::qt {
namespace {

// A signal while a start-up box waits for an answer (a missing Settings.ini,
// a missing picture) closes that box, shows no later one, and closes the
// window once it is made, which saves and ends the program.
TEST(CloseOnSignal, ABoxOpenWhileTheWindowIsMadeEndsTheProgram) {
    SetMessageObserver(nullptr);  // a real box, as the program shows it
    CloseOnSignals closeOnSignals;
    bool boxOpen = false;
    bool leftOpen = false;
    QTimer::singleShot(200, [&] {
        boxOpen = QApplication::activeModalWidget() != nullptr;
        raise(SIGTERM);
    });
    // Only so that a failure cannot hang the test run.
    QTimer::singleShot(10000, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            leftOpen = true;
            box->close();
        }
    });
    ShowMessage(nullptr, QStringLiteral("Файл Settings.ini не найден"), QStringLiteral("Ошибка"),
                IconWarning);
    EXPECT_TRUE(boxOpen);
    EXPECT_FALSE(leftOpen) << "the box stayed open after the signal";
    EXPECT_TRUE(ClosingOnSignal());

    bool laterBoxShown = false;
    QTimer::singleShot(200, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            laterBoxShown = true;
            box->close();
        }
    });
    ShowMessage(nullptr, QStringLiteral("Файл ALFA.bmp не найден"), QStringLiteral("Ошибка"), IconNone);
    EXPECT_FALSE(laterBoxShown);

    QWidget window;
    closeOnSignals.Watch(&window);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
}

// Started under nohup, the program keeps SIGHUP ignored; the others close the
// window, and after it each signal does what it did before.
TEST(CloseOnSignal, ASignalInheritedAsIgnoredStaysIgnored) {
    const auto handler = [](int signal) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction hangUp {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &hangUp), 0);
    const auto terminate = handler(SIGTERM);
    {
        const CloseOnSignals closeOnSignals;
        EXPECT_EQ(handler(SIGHUP), SIG_IGN);
        EXPECT_NE(handler(SIGTERM), SIG_IGN);
        EXPECT_NE(handler(SIGTERM), terminate) << "caught while the window is open";
        raise(SIGHUP);  // would end the test program if it were not ignored
    }
    EXPECT_EQ(handler(SIGHUP), SIG_IGN);
    EXPECT_EQ(handler(SIGTERM), terminate);
    sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace
}  // namespace korvalen::ui::qt
