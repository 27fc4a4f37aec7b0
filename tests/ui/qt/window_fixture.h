#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/temporary_folder.h"
#include "ui/qt/main_window.h"
#include "ui/qt/message_box.h"
#include "ui_main_window.h"

namespace korvalen::ui::qt::test {

// A portable folder with the sample pictures and, if given, a Settings.ini;
// the window's message boxes and clipboard are recorded instead of shown.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    std::string Dir() const { return dir_; }
    std::string SettingsFile() const { return dir_ + "Settings.ini"; }
    void WriteSettings(const std::string& bytes) const;
    std::string ReadSettings() const;
    void RemoveData() const;
    void WritePicture(const std::string& name, const QImage& image) const;

    TForm1& Open();  // creates the window, which runs the creation sequence
    TForm1& Form() { return *form_; }
    Ui::TForm1& Controls() { return form_->Controls(); }
    void ShowActive();
    void Close();  // destroys the window, which writes the settings

    // Sends a key to the focused control, as the keyboard would.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 scanCode = 0,
               const QString& text = {});
    // The window's control that has the focus, or holds the part that has it.
    QWidget* ControlWithFocus() const;

    std::vector<ShownMessage> messages_;
    std::vector<QString> clipboard_;
    bool clipboardWorks_ = true;

private:
    korvalen::test::TemporaryFolder folder_{"korvalen-ui-"};
    std::string dir_ = folder_.Dir();
    std::unique_ptr<TForm1> form_;
};

}  // namespace korvalen::ui::qt::test
