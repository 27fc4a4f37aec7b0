/*
 * While Qt opens its display, DisplayFailureGuard holds back Qt's messages and sends standard
 * error into a temporary file. A message handler takes no object, so this state lives in one
 * file-level GuardState. On a fatal message, DisplayFailureLine turns the captured output and
 * messages into a single line naming the likely cause, and the process exits with status 1.
 * Otherwise the guard's destructor restores standard error, writes back what was captured and
 * replays the held messages through Qt's normal output.
 */
#include "ui/qt/display_failure.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace korvalen::ui::qt {
namespace {

struct HeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

struct GuardState {
    DisplayAttempt Attempt;
    QList<HeldMessage> Held;
    QtMessageHandler Previous = nullptr;
    // The libraries under Qt (libwayland, libxcb) write to standard error
    // themselves: held in a file meanwhile.
    int SavedError = -1;
    std::FILE* Captured = nullptr;
};

// Set by the guard's constructor and cleared by its destructor. HoldMessage and RestoreError use
// it without a check, so they must run only while a guard exists.
GuardState* state = nullptr;

// Standard error back where it was; what was written to it meanwhile.
QByteArray RestoreError() {
    QByteArray written;
    // Without a capture file, standard error was never redirected, so there is nothing to restore
    // or read.
    if (!state->Captured) return written;
    // Flushing first moves stdio's buffered bytes into the file before descriptor 2 is switched
    // back.
    std::fflush(stderr);
    dup2(state->SavedError, STDERR_FILENO);
    close(state->SavedError);
    // The file was written through descriptor 2, which shares its offset, so it is rewound before
    // reading from the start.
    std::rewind(state->Captured);
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, state->Captured)) {
        written.append(buffer, static_cast<qsizetype>(count));
    }
    std::fclose(state->Captured);
    state->Captured = nullptr;
    return written;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A null category is kept as an empty byte array, so the replayed context points at a valid
    // string.
    state->Held.append({type, QByteArray(context.category ? context.category : ""), text});
    state->Attempt.QtMessages.append(text);
    // Only a fatal message ends the attempt. Whatever the lower libraries wrote is put first.
    if (type != QtFatalMsg) return;
    const QString written = QString::fromLocal8Bit(RestoreError()).trimmed();
    if (!written.isEmpty()) state->Attempt.QtMessages.prepend(written);
    const QByteArray line = DisplayFailureLine(state->Attempt).toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    // Qt would abort next; a display that is not there is no crash.
    std::_Exit(1);
}

}  // namespace

QString DisplayFailureLine(const DisplayAttempt& attempt) {
    // The plugin name is the part before the first colon, so "xcb:opt" gives "xcb".
    const QString plugin = attempt.Platform.section(QLatin1Char(':'), 0, 0);
    const QString prefix = QStringLiteral("korvalen: cannot open the window: ");
    // The plugin counts as missing only when Qt's message names this very plugin.
    const bool missing =
        attempt.QtMessages.join(QLatin1Char('\n'))
            .contains(QStringLiteral("Could not find the Qt platform plugin \"%1\"").arg(plugin));
    if (missing && plugin == QLatin1String("wayland")) {
        return prefix +
               QStringLiteral("Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)");
    }
    if (missing) return prefix + QStringLiteral("Qt has no platform plugin \"%1\"").arg(plugin);
    if (plugin == QLatin1String("wayland") &&
        attempt.QtMessages.join(QLatin1Char('\n'))
            .contains(QLatin1String("XDG_RUNTIME_DIR is invalid or not set"))) {
        return prefix + QStringLiteral("XDG_RUNTIME_DIR is not set, where WAYLAND_DISPLAY=%1 would be")
                            .arg(attempt.Display);
    }
    const QString kind = plugin == QLatin1String("wayland") ? QStringLiteral("Wayland compositor")
                         : plugin == QLatin1String("xcb")   ? QStringLiteral("X server")
                                                            : QStringLiteral("display");
    const QString variable =
        plugin == QLatin1String("wayland") ? QStringLiteral("WAYLAND_DISPLAY") : QStringLiteral("DISPLAY");
    if (plugin == QLatin1String("wayland") || plugin == QLatin1String("xcb")) {
        return prefix + QStringLiteral("no %1 answers at %2=%3").arg(kind, variable, attempt.Display);
    }
    // Another plugin the user chose: Qt's own first words say why.
    const QString first = attempt.QtMessages.value(0).section(QLatin1Char('\n'), 0, 0);
    return prefix + QStringLiteral("the platform \"%1\" did not start (%2)").arg(plugin, first);
}

DisplayFailureGuard::DisplayFailureGuard(QString platform, QString display) {
    state = new GuardState{{std::move(platform), std::move(display), {}}, {}, nullptr};
    state->Previous = qInstallMessageHandler(HoldMessage);
    std::fflush(stderr);
    state->SavedError = dup(STDERR_FILENO);
    // If dup fails, nothing is redirected. If tmpfile fails, the saved copy is closed at once,
    // since RestoreError only undoes a redirect when Captured is set.
    state->Captured = state->SavedError >= 0 ? std::tmpfile() : nullptr;
    if (state->Captured) {
        dup2(fileno(state->Captured), STDERR_FILENO);
    } else if (state->SavedError >= 0) {
        close(state->SavedError);
    }
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(state->Previous);
    const QByteArray written = RestoreError();
    std::fwrite(written.constData(), 1, static_cast<std::size_t>(written.size()), stderr);
    // The held messages are moved out before the state is deleted. They are replayed only after
    // the previous handler is back, so they reach the normal output and are not held again.
    const QList<HeldMessage> held = std::move(state->Held);
    delete state;
    state = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
}

}  // namespace korvalen::ui::qt
