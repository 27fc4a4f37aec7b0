#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QSocketNotifier;

namespace korvalen::ui::qt {

// SIGTERM, SIGHUP and SIGINT, and the session manager's request at logout,
// close the window the normal way, so the settings are saved and the program
// ends with exit code 0, as when a Windows session ending destroys the forms.
// The handler only writes a byte to a pipe (all a signal handler may safely
// do); the event loop reads it and closes the window.
class CloseOnSignals : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on; one that comes before Watch waits in
    // the pipe.
    CloseOnSignals();
    ~CloseOnSignals() override;

    // Closes window once the event loop runs.
    void Watch(QWidget* window);

private:
    void Close();

    QPointer<QWidget> window_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace korvalen::ui::qt
