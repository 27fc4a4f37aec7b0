/*
 * Checks the window descriptions shared by every front end, for both the main window and the
 * template dialog. Each control must lie inside its parent, or inside the client area when it has
 * none, and no name may appear twice. The tab order must run 1, 2, 3 with no gap or repeat, and
 * every control must have a non-empty accessible name. Edit boxes must be described by their hint
 * and length limit, and the about text must open with the title line.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/accessible_names.h"
#include "ui/main_window_logic.h"
#include "ui/window_layout.h"

namespace korvalen::ui {
namespace {

// What would make a window wrong on every front end at once: a control off
// its parent, two of one name, a gap or a repeat in the tab order.
TEST(WindowLayout, EveryControlWithinItsParentNamedOnceAndTheTabOrderWhole) {
    for (const WindowLayout* window : {&MainWindowLayout, &TemplateDialogLayout}) {
        SCOPED_TRACE(std::string(window->Title));
        std::set<std::string_view> names;
        for (const ControlLayout& control : window->Controls) {
            SCOPED_TRACE(std::string(control.Name));
            EXPECT_TRUE(names.insert(control.Name).second);
            // A control with no Parent is measured against the window's client size, otherwise
            // against its parent's Place size, so X and Y count from that box's corner.
            int width = window->ClientWidth, height = window->ClientHeight;
            if (!control.Parent.empty()) {
                const ControlLayout* parent = window->Find(control.Parent);
                // ASSERT ends this control's checks when the parent name is not in the window,
                // before the null pointer would be read.
                ASSERT_NE(parent, nullptr);
                width = parent->Place.Width;
                height = parent->Place.Height;
            }
            EXPECT_GE(control.Place.X, 0);
            EXPECT_GE(control.Place.Y, 0);
            EXPECT_LE(control.Place.Right(), width);
            EXPECT_LE(control.Place.Bottom(), height);
        }
        const auto order = window->TabOrder();
        // The i-th entry TabOrder() returns must carry the number i + 1, so numbers 1, 3 or 2, 2
        // fail at the first mismatch.
        for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->TabOrder, static_cast<int>(i) + 1);
    }
}

// A control added to a window without a name is one a screen reader user
// cannot tell from the others.
TEST(WindowLayout, EveryControlHasAnAccessibleName) {
    for (const WindowLayout* window : {&MainWindowLayout, &TemplateDialogLayout}) {
        for (const ControlLayout& control : window->Controls) {
            EXPECT_FALSE(AccessibleName(*window, control.Name).empty())
                << window->Title << ": " << control.Name;
        }
    }
    // The lookup is per window: Edit1 is the dialog's, so asking the main window for it must give
    // an empty name.
    EXPECT_TRUE(AccessibleName(MainWindowLayout, "Edit1").empty()) << "a name of the other window";
}

TEST(WindowLayout, AnEditBoxIsDescribedByItsHintAndItsLimit) {
    const struct {
        const char* control;
        std::string description;
    } rows[] = {
        {"Edit1", "Строка-шаблон. Можно оставить пустой. Не более 200 знаков."},
        {"Edit2", "Цвет модели. Допустимые значения - [0..35], пусто и \"RND\". Не более 3 знаков."},
        {"Edit3", "Угол поворота. Диапазон - [0..360] и пусто. Не более 3 знаков."},
        {"Label1", ""},
    };
    // Label1 expects an empty description, since only the edit boxes have a hint and a limit to
    // describe.
    for (const auto& row : rows) {
        EXPECT_EQ(AccessibleDescription(TemplateDialogLayout.Control(row.control)), row.description)
            << row.control;
    }
    EXPECT_EQ(AccessibleDescription(MainWindowLayout.Control("SpeedButton1")), "О программе");
}

TEST(WindowLayout, TheAboutBoxNamesTheVersionTheTitleShows) {
    // The length compared is the title's plus the two characters of "\r\n", so the text must open
    // with exactly the title and a line break.
    EXPECT_EQ(AboutText().substr(0, MainWindowLayout.Title.size() + 2),
              std::string(MainWindowLayout.Title) + "\r\n");
    // KORVALEN_VERSION_SHOWN is joined to the literal at compile time, so the title shows the
    // version the build was given.
    EXPECT_EQ(MainWindowLayout.Title, "Korvalen " KORVALEN_VERSION_SHOWN) << "the build's version";
}

}  // namespace
}  // namespace korvalen::ui
