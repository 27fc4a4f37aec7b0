// Starts a window and ends at its first paint, so a process run measures
// start-up to first paint.
//
//   startup_probe korvalen PROGRAM_DIR   the main window with its pictures
//   startup_probe bare                   a bare Qt window of the same size
//   startup_probe text                   the same with one editable combo box: the
//                                        first text and text input any such window pays
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/qt/main.h"

namespace {

class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool text = std::strcmp(argv[1], "text") == 0;
    const bool bare = text || std::strcmp(argv[1], "bare") == 0;
    if (!bare && argc < 3) return 2;
    std::string programDir = bare ? std::string() : std::string(argv[2]) + "/";
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QuitOnFirstPaint quit;
    std::unique_ptr<QWidget> window;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->setFixedSize(162, 311);
        if (text) (new QComboBox(window.get()))->setEditable(true);
    } else {
        korvalen::ui::WindowEnvironment environment;
        environment.ProgramDir = programDir;
        environment.Seed = 1;
        window = std::make_unique<korvalen::ui::TForm1>(std::move(environment));
    }
    window->installEventFilter(&quit);
    window->show();
    return app.exec();
}
