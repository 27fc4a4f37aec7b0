#include <QAccessible>
#include <QSlider>

#include "ui/accessible_names.h"
#include "window_fixture.h"

namespace korvalen::ui::qt::test {
namespace {

using Accessibility = WindowTest;

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// What a screen reader calls the element: its labels' text where it has
// labels (how Qt names a combo box on Linux), else its own name.
QString NameOf(QAccessibleInterface& element) {
    const auto labels = element.relations(QAccessible::Label);
    if (!labels.isEmpty()) return labels.first().first->text(QAccessible::Name);
    return element.text(QAccessible::Name);
}

QAccessibleInterface* ElementOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The tree read in the process, as the bridge reads it: every control of the
// description by its name, the slider telling the model, the picture box the
// window's last child, named by the model and following it.
TEST_F(Accessibility, TheMainWindowAsAScreenReaderReadsIt) {
    WriteSettings("[Model]\r\nLastModel=11\r\n");
    TForm1& form = Open();
    ShowActive();
    for (const ControlLayout& control : MainWindowLayout.Controls) {
        if (control.Name == "SpeedButton1") continue;  // a tool button, checked below
        QWidget* widget = form.findChild<QWidget*>(Text(control.Name));
        ASSERT_NE(widget, nullptr) << control.Name;
        EXPECT_EQ(NameOf(*ElementOf(widget)), Text(AccessibleName(MainWindowLayout, control.Name)))
            << control.Name;
    }
    EXPECT_EQ(ElementOf(Controls().SpeedButton1)->text(QAccessible::Name), QStringLiteral("О программе"));
    EXPECT_EQ(ElementOf(Controls().Button1)->text(QAccessible::Description), QStringLiteral("0 0 COPCAR"));

    QAccessibleInterface* slider = ElementOf(Controls().TrackBar1);
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 11);
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("Модель № 11 (COPCAR)"));

    QAccessibleInterface* window = ElementOf(&form);
    QAccessibleInterface* picture = window->child(window->childCount() - 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("COPCAR"));
    EXPECT_EQ(window->indexOfChild(picture), window->childCount() - 1);
    EXPECT_EQ(picture->parent(), window);

    Press(Qt::Key_PageDown);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("GUNJEEP"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("Модель № 20 (GUNJEEP)"));
    EXPECT_EQ(ElementOf(Controls().Button1)->text(QAccessible::Description), QStringLiteral("0 0 GUNJEEP"));
    Close();
}

}  // namespace
}  // namespace korvalen::ui::qt::test
