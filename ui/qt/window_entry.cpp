#include "ui/qt/window_entry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "korvalen_version.h"
#include "platform/clock_seed.h"
#include "platform/program_path.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/close_on_signal.h"
#include "ui/qt/display_choice.h"
#include "ui/qt/hint_style.h"
#include "ui/qt/main_window.h"

namespace korvalen::ui::qt {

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
        case DisplayChoice::AsIs: break;
    }

    QApplication app(argc, argv);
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
