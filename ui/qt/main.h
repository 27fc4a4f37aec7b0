#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/random.h"
#include "core/random_choice.h"
#include "core/selection.h"
#include "core/settings.h"
#include "ui/picture_set.h"

class QKeyEvent;
class QPainter;

namespace Ui {
class TForm1;
}

namespace korvalen::ui {

// What the main window takes from outside, so tests can give their own.
struct WindowEnvironment {
    std::string ProgramDir;  // the program's folder, ending in '/'
    std::uint32_t Seed = 0;  // for the one random generator
    // Puts the text on the clipboard; false when the clipboard cannot be had.
    std::function<bool(const QString&)> PutOnClipboard;
};

// The system clipboard, checked: on X11 a failed take-over leaves the old text.
bool PutOnSystemClipboard(const QString& text);

// The main window: picture box, slider, remap list, angle box, buttons.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(WindowEnvironment environment, QWidget* parent = nullptr);
    ~TForm1() override;

    const SelectionState& State() const { return state_; }
    const RecentPicks& Recent() const { return recentPicks_; }
    const PictureSet& Pictures() const { return pictures_; }
    Ui::TForm1& Controls() { return *ui_; }
    int RedrawRequests() const { return redrawRequests_; }

    void InitialiseMainWindow();
    void FormDestroy();
    void FormKeyDown(QKeyEvent& event);
    void FormMouseMove(QPoint position);
    void FormPaint(QPainter& painter);

    void TrackBar1Change();
    void ComboBoxEx1Change();
    void ComboBox1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button1Click();
    void Button1MouseMove();
    void Button2Click();
    void Button3Click();
    void Button3MouseMove();
    void SpeedButton1Click();
    void ShowAbout();
    void EditTemplate();

    void RedrawModelView();
    void DrawModelBox(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpControls();
    void ConnectHandlers();
    void FitFont();
    void LoadSettings();
    void SaveSettings();
    std::optional<WindowPlace> CurrentPlace() const;
    // Sets the remap list's index and runs ComboBoxEx1Change exactly once,
    // whether or not the index changed.
    void SetRemapIndex(int index);
    void SetAngleText(const QString& text);
    bool ShowHint(QWidget* widget, const QPoint& globalPosition);
    // The window's own control that widget is, or is part of.
    QWidget* ControlOf(QWidget* widget) const;

    std::unique_ptr<Ui::TForm1> ui_;
    WindowEnvironment environment_;
    RandomGenerator random_;
    SelectionState state_;
    RecentPicks recentPicks_;
    bool updatingControls_ = false;  // the program itself is moving a control
    bool focusPending_ = false;      // the first paint gives the slider the focus
    bool settingAngleText_ = false;
    bool destroyed_ = false;
    PictureSet pictures_;
    QPointer<QWidget> hintShownFor_;  // no second hint until the pointer leaves it
    int redrawRequests_ = 0;
    // Taken while the window is still shown: once hidden, X11 window managers
    // report a place shifted by the frame.
    std::optional<std::optional<WindowPlace>> closingPlace_;
};

}  // namespace korvalen::ui
