#pragma once

#include <QDialog>

#include <memory>

#include "ui/template_dialog_logic.h"
#include "ui/template_dialog_view.h"
#include "ui/window_layout.h"

class QLineEdit;

namespace Ui {
class TForm2;
}

namespace korvalen::ui::qt {

// The template dialog: its controls made from TemplateDialogLayout, every
// event handed to TemplateDialogLogic, which decides. Made for one use and
// then destroyed.
class TForm2 : public QDialog, private TemplateDialogView {
    Q_OBJECT

public:
    // Designed at this density; the dialog scales its font and controls to the screen's.
    static constexpr double DesignedDotsPerInch = TemplateDialogDotsPerInch;

    TForm2(QWidget* owner, TemplateDialogLogic& logic);
    ~TForm2() override;

    Ui::TForm2& Controls() { return *ui_; }
    TemplateDialogLogic& Logic() { return logic_; }
    TemplateDialogView& View() { return *this; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TemplateDialogView
    TemplateTexts Texts() const override;
    void SetBoxText(TemplateBox box, std::string_view text) override;
    void PlaceCaret(TemplateBox box, std::size_t caret) override;
    void FocusBox(TemplateBox box) override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    ScreenRect OwnerFrame() const override;
    ScreenRect DialogFrame() const override;
    ScreenRect WorkAreaOf(ScreenRect frame) const override;
    void MoveDialog(std::int32_t left, std::int32_t top) override;
    void EndDialog() override;

    void ScaleTo(double dotsPerInch);
    QLineEdit* Box(TemplateBox box) const;

    std::unique_ptr<Ui::TForm2> ui_;
    TemplateDialogLogic& logic_;
    TemplateBox focused_ = TemplateBox::Edit1;  // the box the program last focused
    bool framed_ = false;                       // the system's frame has been seen
};

}  // namespace korvalen::ui::qt
