#include <gtest/gtest.h>

#include <set>
#include <string>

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
            int width = window->ClientWidth, height = window->ClientHeight;
            if (!control.Parent.empty()) {
                const ControlLayout* parent = window->Find(control.Parent);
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
        for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->TabOrder, static_cast<int>(i) + 1);
    }
}

TEST(WindowLayout, TheAboutBoxNamesTheVersionTheTitleShows) {
    EXPECT_EQ(AboutText().substr(0, MainWindowLayout.Title.size() + 2),
              std::string(MainWindowLayout.Title) + "\r\n");
    EXPECT_EQ(MainWindowLayout.Title, "Korvalen " KORVALEN_VERSION_SHOWN) << "the build's version";
}

}  // namespace
}  // namespace korvalen::ui
