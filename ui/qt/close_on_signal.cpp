#include "ui/qt/close_on_signal.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace korvalen::ui::qt {
namespace {

constexpr std::array<int, ClosingSignalCount> ClosingSignals{SIGTERM, SIGHUP, SIGINT};

// One pipe per process: a signal has no object to go to.
int pipeEnds[2] = {-1, -1};

extern "C" void WriteSignalByte(int) {
    const int saved = errno;
    const char byte = 1;
    // Nothing to do when the pipe is full: a close is already on its way.
    [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

bool closing = false;

}  // namespace

bool ClosingOnSignal() {
    return closing;
}

CloseOnSignals::CloseOnSignals() {
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < ClosingSignals.size(); ++i) {
        // One the program was started with ignored (nohup, a service
        // wrapper) was meant to leave it running, and stays ignored.
        struct sigaction before {};
        installed_[i] = sigaction(ClosingSignals[i], nullptr, &before) == 0 && before.sa_handler != SIG_IGN &&
                        sigaction(ClosingSignals[i], &action, &before) == 0;
        if (installed_[i]) before_[i] = before;
    }
    // Read from the start: the boxes the window's making shows run event
    // loops of their own, in which this is heard too.
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        closing = true;
        Close();
    });
}

CloseOnSignals::~CloseOnSignals() {
    // The window is gone: a late signal ends the program as it would have.
    for (std::size_t i = 0; i < ClosingSignals.size(); ++i) {
        if (installed_[i]) sigaction(ClosingSignals[i], &before_[i], nullptr);
    }
}

void CloseOnSignals::Watch(QWidget* window) {
    window_ = window;
    // A window closed before it is shown would never end the event loop.
    if (closing) QTimer::singleShot(0, this, &CloseOnSignals::Close);
    // At logout the session manager asks for the data to be saved; the
    // window's closing saves it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Close(); });
}

void CloseOnSignals::Close() {
    // A box or the template dialog open over the window is closed first, as
    // cancelled; otherwise it would keep the program running.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) break;
    }
    if (window_) window_->close();
}

}  // namespace korvalen::ui::qt
