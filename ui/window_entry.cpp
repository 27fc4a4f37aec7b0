#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/clock_seed.h"
#include "platform/program_path.h"
#include "platform/window_module.h"
#include "ui/app_icon.h"
#include "ui/main.h"

namespace korvalen::ui {
namespace {

// Hints wake after half a second, as users of the window know them.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool PlatformChosen(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return true;
    }
    return false;
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int RunWindow(int argc, char** argv) {
    if (!PlatformChosen(argc, argv)) {
        if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
            std::fputs("korvalen: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                       "\"korvalen A\" prints a line without one\n",
                       stderr);
            return 1;
        }
        // A Wayland client can neither place its window nor keep it on top;
        // XWayland can, so the saved place and always-on-top work there.
        if (Set("DISPLAY") && Set("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    QApplication::setStyle(new HintStyle);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvalen"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(AppIconImage())));

    // Standard buttons in Russian, like the rest of the window.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }

    WindowEnvironment environment;
    environment.ProgramDir = platform::ProgramDir().value_or("./");
    environment.Seed = platform::ClockSeed();
    auto form = std::make_unique<TForm1>(std::move(environment));
    form->show();
    const int exitCode = app.exec();
    form.reset();  // writes Settings.ini; its error box still has a running application
    return exitCode;
}

}  // namespace
}  // namespace korvalen::ui

extern "C" __attribute__((visibility("default"))) int KorvalenRunWindow(int argc, char** argv) {
    static_assert(std::is_same_v<decltype(&KorvalenRunWindow), korvalen::platform::WindowModuleEntry>);
    return korvalen::ui::RunWindow(argc, argv);
}
