#include "ui/qt/window_entry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "korvalen_version.h"
#include "platform/clock_seed.h"
#include "platform/program_path.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/close_on_signal.h"
#include "ui/qt/display_choice.h"
#include "ui/qt/display_failure.h"
#include "ui/qt/hint_style.h"
#include "ui/qt/main_window.h"

namespace korvalen::ui::qt {
namespace {

// The value of Qt's own option NAME, as "-NAME value" or "-NAME=value".
const char* OptionValue(int argc, char** argv, const char* name) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') continue;
        if (arg[1] == '-') ++arg;
        if (std::strncmp(arg + 1, name, length) != 0) continue;
        if (arg[1 + length] == '=') return arg + 2 + length;
        if (arg[1 + length] == '\0' && i + 1 < argc) return argv[i + 1];
    }
    return nullptr;
}

QString PlatformAskedFor(int argc, char** argv) {
    if (const char* value = OptionValue(argc, argv, "platform")) return QString::fromLocal8Bit(value);
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Qt's own default on Debian.
    return chosen.isEmpty() ? QStringLiteral("xcb") : chosen;
}

// Qt 6.4's Wayland client loads its EGL buffer integration, and with it Mesa
// (libEGL_mesa, swrast_dri, LLVM), when it first shows a window, though the
// window draws with the raster engine into shared memory alone: the name of
// an integration that does not exist keeps it to that. A user's own choice of
// integration stays.
constexpr char kBufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
constexpr char kNoBufferIntegration[] = "none";
QtMessageHandler previousHandler = nullptr;

// Qt says twice that it could not load the integration named above; that was
// the point, so those two lines are not passed on.
void DropNoIntegrationNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool notice = type == QtWarningMsg && context.category &&
                        std::strcmp(context.category, "qt.qpa.wayland") == 0 &&
                        (text.startsWith(QLatin1String("Failed to load client buffer integration:")) ||
                         text.startsWith(QLatin1String("Available client buffer integrations:")));
    if (!notice) previousHandler(type, context, text);
}

void DrawWithoutGlOnWayland(int argc, char** argv) {
    if (!PlatformAskedFor(argc, argv).startsWith(QLatin1String("wayland"))) return;
    if (qEnvironmentVariableIsSet(kBufferIntegration)) return;
    setenv(kBufferIntegration, kNoBufferIntegration, 1);
    previousHandler = qInstallMessageHandler(DropNoIntegrationNotice);
}

QString DisplayAskedFor(int argc, char** argv) {
    if (PlatformAskedFor(argc, argv).startsWith(QLatin1String("wayland"))) {
        const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
        return wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland;
    }
    if (const char* value = OptionValue(argc, argv, "display")) return QString::fromLocal8Bit(value);
    return qEnvironmentVariable("DISPLAY");
}

}  // namespace

int RunWindow(int argc, char** argv, const WindowStart& start) {
    switch (ChooseDisplay(argc, argv)) {
        case DisplayChoice::None:
            // Failing silently would tell a caller the window had run.
            std::fputs(
                "korvalen: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                "\"korvalen A\" prints a line without one\n",
                stderr);
            return 1;
        case DisplayChoice::UseXcb: setenv("QT_QPA_PLATFORM", "xcb", 1); break;
        case DisplayChoice::UseWayland: setenv("QT_QPA_PLATFORM", "wayland", 1); break;
        case DisplayChoice::AsIs: break;
    }

    DrawWithoutGlOnWayland(argc, argv);
    auto guard =
        std::make_unique<DisplayFailureGuard>(PlatformAskedFor(argc, argv), DisplayAskedFor(argc, argv));
    QApplication app(argc, argv);
    guard.reset();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fputs(
            "korvalen: running as a Wayland client: the window may neither open at its saved place nor stay "
            "on "
            "top of other windows\n",
            stderr);
    }
    QApplication::setStyle(new HintStyle);
    // The window class is "korvalen", "Korvalen", as the menu entry's StartupWMClass
    // expects: Qt takes the class from the application's name.
    QApplication::setApplicationName(QStringLiteral("Korvalen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.korvalen"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALEN_VERSION_SHOWN));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(BuiltAppIcon())));

    // Standard buttons in Russian, like the rest of the window.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }

    WindowEnvironment environment;
    // Data/ and the default Settings.ini: beside the program, or in the
    // system's folders under share/korvalen/.
    environment.ProgramDir = start.ProgramDir ? *start.ProgramDir
                                              : platform::ResolveFolder(platform::ProgramDir().value_or("./"),
                                                                        KORVALEN_FILES_FROM_PROGRAM);
    environment.Seed = platform::ClockSeed();
    CloseOnSignals closeOnSignals;
    auto form = std::make_unique<TForm1>(std::move(environment));
    closeOnSignals.Watch(form.get());
    if (start.Showing) start.Showing(*form);
    form->show();
    const int exitCode = app.exec();
    form.reset();  // writes Settings.ini; its error box still has a running application
    return exitCode;
}

}  // namespace korvalen::ui::qt
