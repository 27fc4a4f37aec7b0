// Starts a window and ends at its first paint, so a process run measures
// start-up to first paint. The process ends there at once, as the Windows
// probe does: nothing is saved or taken down, which is no part of a start.
//
//   startup_probe korvalen PROGRAM_DIR   the window program's own start, with its pictures
//   startup_probe bare                   a bare Qt window of the same size
//   startup_probe text                   the same with one editable combo box: the
//                                        first text and text input any such window pays
//   startup_probe controls               the same with the main window's controls alone
//   startup_probe keys PROGRAM_DIR       after the first paint, Page Down through all 64
//                                        models and Page Up back, a key every 40 ms as a
//                                        held key repeats, each change painted at once; prints
//                                        the main thread's time for a change and for a
//                                        repaint of the same model (medians, microseconds)
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ui/qt/apply_layout.h"
#include "ui/qt/design_font.h"
#include "ui/qt/remap_list.h"
#include "ui/qt/window_entry.h"
#include "ui_main_window.h"

namespace {

class EndOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Queued, so that the paint this event starts is done and sent first.
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// The main thread's own processor time: what load on the machine and the
// decoding thread add least to.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class WalkAfterFirstPaint : public QObject {
public:
    QWidget* Window = nullptr;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !started_) {
            started_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Walk(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Walk() {
        std::vector<double> changes, repaints, changesWall;
        for (const int key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            for (int step = 1; step < 64; ++step) {
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Window;
                QElapsedTimer wall;
                wall.start();
                const double before = ThreadMicros();
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(target, &release);
                Window->repaint();
                const double changed = ThreadMicros();
                changesWall.push_back(static_cast<double>(wall.nsecsElapsed()) / 1e3);
                Window->repaint();
                changes.push_back(changed - before);
                repaints.push_back(ThreadMicros() - changed);
            }
        }
        std::printf("model change: %.0f us (wall %.0f us), repaint: %.0f us, main thread, medians of %zu\n",
                    Median(changes), Median(changesWall), Median(repaints), changes.size());
        std::fflush(stdout);
        std::_Exit(0);
    }

    bool started_ = false;
};

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The main window's controls alone, from its form, in their places, with
// their fonts, texts, items and images, and nothing of the program: what any
// window made of them costs. The same as the Windows probe's: the angle box
// with its items and its text, the remap list showing a caption.
void AddControls(QWidget& window, Ui::TForm1& controls) {
    window.setFont(korvalen::ui::qt::DesignFont(14));
    controls.setupUi(&window);
    korvalen::ui::qt::ApplyLayout(window, korvalen::ui::MainWindowLayout);
    controls.SpeedButton1->setFont(korvalen::ui::qt::SmallFont(9));
    for (const std::string_view item : korvalen::ui::AngleBoxDropDown.Items)
        controls.ComboBox1->addItem(Text(item));
    controls.ComboBox1->setEditText(Text(korvalen::ui::AngleBoxDropDown.Text));
    auto* remaps = new QStandardItemModel(korvalen::ui::RemapItemCount, 1, controls.ComboBoxEx1);
    for (int index = 0; index < korvalen::ui::RemapItemCount; ++index) {
        remaps->setItem(index,
                        new QStandardItem(QIcon(QPixmap::fromImage(korvalen::ui::qt::RemapImage(index))),
                                          korvalen::ui::qt::RemapCaption(index)));
    }
    controls.ComboBoxEx1->setModel(remaps);
    controls.ComboBoxEx1->setCurrentIndex(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    EndOnFirstPaint end;
    int qtArgc = 1;
    if (std::strcmp(argv[1], "korvalen") == 0) {
        if (argc < 3) return 2;
        korvalen::ui::qt::WindowStart start;
        start.ProgramDir = std::string(argv[2]) + "/";
        start.Showing = [&end](QWidget& window) { window.installEventFilter(&end); };
        return korvalen::ui::qt::RunWindow(qtArgc, argv, start);
    }
    if (std::strcmp(argv[1], "keys") == 0) {
        if (argc < 3) return 2;
        WalkAfterFirstPaint walk;
        korvalen::ui::qt::WindowStart start;
        start.ProgramDir = std::string(argv[2]) + "/";
        start.Showing = [&walk](QWidget& window) {
            walk.Window = &window;
            window.installEventFilter(&walk);
        };
        return korvalen::ui::qt::RunWindow(qtArgc, argv, start);
    }
    const bool text = std::strcmp(argv[1], "text") == 0;
    const bool controls = std::strcmp(argv[1], "controls") == 0;
    if (!text && !controls && std::strcmp(argv[1], "bare") != 0) return 2;
    QApplication app(qtArgc, argv);
    QWidget window;
    window.setFixedSize(korvalen::ui::MainWindowLayout.ClientWidth,
                        korvalen::ui::MainWindowLayout.ClientHeight);
    Ui::TForm1 form;
    if (text) (new QComboBox(&window))->setEditable(true);
    if (controls) AddControls(window, form);
    window.installEventFilter(&end);
    window.show();
    return app.exec();
}
