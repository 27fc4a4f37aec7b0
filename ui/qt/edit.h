#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TForm2;
}

namespace korvalen::ui {

// The template dialog: template, remap and angle edited in one place,
// checked before they are taken. Made for one use and then destroyed.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    // Designed at this density; the dialog scales its font and controls to the screen's.
    static constexpr double DesignedDotsPerInch = 125.0;

    // The current model's identifier, for the help text; set before opening.
    static inline std::string DialogModelName;

    explicit TForm2(QWidget* owner);
    ~TForm2() override;

    Ui::TForm2& Controls() { return *ui_; }
    // Shown whole, however long; only typing is limited.
    void SetTemplate(const QString& text);

    void Button1Click();
    void Button3Click();
    void FormKeyDown(QKeyEvent& event);

protected:
    // QDialog centres it on the main window when it opens.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ScaleTo(double dotsPerInch);
    void Reject(const QString& message, QWidget* box);

    std::unique_ptr<Ui::TForm2> ui_;
};

}  // namespace korvalen::ui
