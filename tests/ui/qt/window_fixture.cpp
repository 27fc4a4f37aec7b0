/*
 * Gives each Qt UI test a program directory holding a copy of the sample data and an empty
 * settings file, plus an observer that records every message box shown. Open builds the main
 * window with that directory, a fixed seed and a clipboard hook that can be made to fail.
 * ShowActive must follow Open before any key is pressed, and the destructor destroys the window
 * before it removes the observer.
 */
#include "window_fixture.h"

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korvalen::ui::qt::test {

namespace fs = std::filesystem;

WindowTest::WindowTest() {
    fs::copy(KORVALEN_SAMPLE_DATA, dir_ + "Data");
    WriteSettings("");  // tests of the missing file remove it
    SetMessageObserver([this](const ShownMessage& message) { messages_.push_back(message); });
}

WindowTest::~WindowTest() {
    // The window goes first, so messages shown while it closes are still recorded.
    form_.reset();
    SetMessageObserver({});
}

void WindowTest::WriteSettings(const std::string& bytes) const {
    // Binary mode keeps the "\r\n" line ends that the tests write, byte for byte.
    std::ofstream(SettingsFile(), std::ios::binary) << bytes;
}

std::string WindowTest::ReadSettings() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Leaves an empty Data folder rather than none.
void WindowTest::RemoveData() const {
    fs::remove_all(dir_ + "Data");
    fs::create_directory(dir_ + "Data");
}

void WindowTest::WritePicture(const std::string& name, const QImage& image) const {
    ASSERT_TRUE(image.save(QString::fromStdString(dir_ + "Data/" + name), "BMP"));
}

TForm1& WindowTest::Open() {
    WindowEnvironment environment;
    environment.ProgramDir = dir_;
    environment.Seed = 12345;
    // Returns false without storing anything once ClipboardFails has been called. Otherwise it
    // records the text in clipboard_.
    environment.PutOnClipboard = [this](const QString& text) {
        if (!clipboardWorks_) return false;
        clipboard_.push_back(text);
        return true;
    };
    // The new window is built before the assignment destroys the previous one, if any.
    form_ = std::make_unique<TForm1>(std::move(environment));
    return *form_;
}

void WindowTest::ShowActive() {
    form_->show();
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QApplication::processEvents();  // the first paint moves the focus to the slider
}

void WindowTest::Close() {
    form_.reset();
}

void WindowTest::Press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text) {
    // Through the native window, as the system delivers keys: it passes them
    // on to the focused control, or to the window itself when none has the focus.
    QWindow* window = form_->windowHandle();
    ASSERT_NE(window, nullptr) << "keys need a shown window";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(window, &release);
}

// Climbs from the focused widget to its ancestor that sits directly inside the window or Panel1,
// so a list's inner line edit reports the list itself. Returns null when nothing in the
// application has focus.
QWidget* WindowTest::ControlWithFocus() const {
    QWidget* widget = QApplication::focusWidget();
    while (widget && widget->parentWidget() && widget->parentWidget() != form_.get() &&
           widget->parentWidget() != form_->Controls().Panel1) {
        widget = widget->parentWidget();
    }
    return widget;
}

}  // namespace korvalen::ui::qt::test
