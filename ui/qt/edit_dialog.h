#pragma once

#include <QDialog>

class QLineEdit;

#include <memory>
#include <string>

#include "ui/main_window_view.h"
#include "ui/window_layout.h"

namespace Ui {
class TForm2;
}

namespace korvalen::ui::qt {

// The template dialog: template, remap and angle edited in one place,
// checked before they are taken. Made for one use and then destroyed.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    // Designed at this density; the dialog scales its font and controls to the screen's.
    static constexpr double DesignedDotsPerInch = TemplateDialogDotsPerInch;

    // dialogModelName: the current model's identifier, for the help text.
    TForm2(QWidget* owner, std::string dialogModelName);
    ~TForm2() override;

    Ui::TForm2& Controls() { return *ui_; }
    const std::string& DialogModelName() const { return dialogModelName_; }
    // The template is shown whole, however long; only typing is limited.
    void SetTexts(const TemplateTexts& texts);
    TemplateTexts Texts() const;

    void Button1Click();
    void Button3Click();
    void FormKeyDown(QKeyEvent& event);

protected:
    // QDialog centres it on the main window when it opens.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ScaleTo(double dotsPerInch);
    void SetTemplate(const QString& text);
    void FocusBox(QLineEdit* box);

    std::unique_ptr<Ui::TForm2> ui_;
    std::string dialogModelName_;
};

}  // namespace korvalen::ui::qt
