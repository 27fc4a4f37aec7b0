#pragma once

#include <QProxyStyle>

#include "ui/window_layout.h"

namespace korvalen::ui::qt {

// Hints wake after half a second, as users of the window know them, the
// next one too.
class HintStyle : public QProxyStyle {
public:
    static constexpr int WakeUpDelay = HintTiming::WakeUpDelay;
    static_assert(HintTiming::ReshowDelay == WakeUpDelay, "Qt waits its wake-up delay for every hint");
    // Qt has no application-wide duration: each window sets it on its controls.
    static constexpr int Duration = HintTiming::Duration;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace korvalen::ui::qt
