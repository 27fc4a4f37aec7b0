/*
 * Collects the controls that have a tab stop and orders them by TabOrder.
 */
#include "ui/window_layout.h"

#include <algorithm>

namespace korvalen::ui {

std::vector<const ControlLayout*> WindowLayout::TabOrder() const {
    std::vector<const ControlLayout*> order;
    for (const ControlLayout& control : Controls) {
        if (control.TabOrder > 0) order.push_back(&control);
    }
    // std::sort is not stable, so controls sharing a TabOrder may come out in either order.
    std::sort(order.begin(), order.end(),
              [](const ControlLayout* a, const ControlLayout* b) { return a->TabOrder < b->TabOrder; });
    return order;
}

}  // namespace korvalen::ui
