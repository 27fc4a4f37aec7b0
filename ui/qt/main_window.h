#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/main_window_logic.h"
#include "ui/main_window_view.h"
#include "ui/qt/picture_set.h"

class QKeyEvent;
class QPainter;

namespace Ui {
class TForm1;
}

namespace korvalen::ui::qt {

// What the main window takes from outside, so tests can give their own.
struct WindowEnvironment {
    std::string ProgramDir;  // the program's folder, ending in '/'
    std::uint32_t Seed = 0;  // for the one random generator
    // Puts the text on the clipboard; false when the clipboard cannot be had.
    std::function<bool(const QString&)> PutOnClipboard;
};

// The system clipboard, checked: on X11 a failed take-over leaves the old text.
bool PutOnSystemClipboard(const QString& text);

// The main window: picture box, slider, remap list, angle box, buttons. It
// reads its controls, hands every event to MainWindowLogic under the
// handler's name, and does what the logic asks through MainWindowView.
class TForm1 : public QWidget, private MainWindowView {
    Q_OBJECT

public:
    explicit TForm1(WindowEnvironment environment, QWidget* parent = nullptr);
    ~TForm1() override;

    MainWindowLogic& Logic() { return logic_; }
    // The seam as the logic sees it, for tests of its contract.
    MainWindowView& View() { return *this; }
    const SelectionState& State() const { return logic_.State(); }
    const PictureSet& Pictures() const { return pictures_; }
    Ui::TForm1& Controls() { return *ui_; }
    int RedrawRequests() const { return redrawRequests_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // MainWindowView
    void SetTrackBarPosition(std::int32_t position) override;
    void SetRemapIndex(std::int32_t index) override;
    std::int32_t RemapIndex() const override;
    void SetAngleText(std::string_view text) override;
    void CheckRadioButton(std::int32_t searchMode) override;
    void FocusTrackBar() override;
    void SetHint(HintOf control, std::string_view text) override;
    void RedrawModelView() override;
    void MoveWindow(WindowPlace place) override;
    std::optional<WindowPlace> CurrentPlace() const override;
    bool PlaceKnown() const override;
    void Minimise() override;
    void Close() override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void ShowErrorBox(std::string_view message) override;
    bool PutOnClipboard(std::string_view line) override;
    void RunTemplateDialog(TemplateDialogLogic& dialog) override;

    void SetUpControls();
    void SetUpAfterFirstPaint();
    void ConnectHandlers();
    void FitFont();
    // Moves the frame's top-left corner to frame.
    void PlaceFrame(const QPoint& frame);
    void KeepWithinScreen();
    void FormKeyDown(const QKeyEvent& event);
    void DrawModelView(QPainter& painter, const ModelView& view);
    bool ShowHint(QWidget* widget, const QPoint& globalPosition);
    // The window's own control that widget is, or is part of.
    QWidget* ControlOf(QWidget* widget) const;

    std::unique_ptr<Ui::TForm1> ui_;
    WindowEnvironment environment_;
    PictureSet pictures_;
    MainWindowLogic logic_;
    bool settingAngleText_ = false;
    bool settingRemapIndex_ = false;
    QPointer<QWidget> hintShownFor_;  // no second hint until the pointer leaves it
    // The pointer's rest before a hint, counted here too: Qt counts it from
    // a motion only, and a pointer that jumps onto a control from outside
    // the window may bring none.
    QTimer hintRest_;
    void HintRestEnded();
    int redrawRequests_ = 0;
    bool shownOnce_ = false;  // the place is checked again once the frame is known
    bool painted_ = false;
    // Taken while the window is still shown: once hidden, X11 window managers
    // report a place shifted by the frame.
    std::optional<std::optional<WindowPlace>> closingPlace_;
};

}  // namespace korvalen::ui::qt
