#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <signal.h>

#include <array>
#include <cstddef>
#include <memory>

class QSocketNotifier;

namespace korvalen::ui::qt {

inline constexpr std::size_t ClosingSignalCount = 3;

// SIGTERM, SIGHUP and SIGINT, and the session manager's request at logout,
// close the window the normal way, so the settings are saved and the program
// ends with exit code 0, as when a Windows session ending destroys the forms.
// The handler only writes a byte to a pipe (all a signal handler may safely
// do); the event loop reads it and closes the window.
class CloseOnSignals : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on, with the application made. One that
    // comes while the window is being made (its start-up message boxes are
    // open) closes the box shown and every later one, and the window as soon
    // as it is given to Watch.
    CloseOnSignals();
    ~CloseOnSignals() override;

    // Closes window once the event loop runs.
    void Watch(QWidget* window);

private:
    void Close();

    QPointer<QWidget> window_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // What each signal did before, put back at the end; a signal the program
    // inherited as ignored is left alone.
    std::array<bool, ClosingSignalCount> installed_{};
    std::array<struct sigaction, ClosingSignalCount> before_{};
};

// True once a closing signal has come: a message box then is not shown, since
// nobody is there to answer it and it would keep the program from ending.
bool ClosingOnSignal();

}  // namespace korvalen::ui::qt
