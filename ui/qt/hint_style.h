#pragma once

#include <QProxyStyle>

namespace korvalen::ui {

// Hints wake after half a second, as users of the window know them.
class HintStyle : public QProxyStyle {
public:
    static constexpr int WakeUpDelay = 500;  // ms
    // Qt has no application-wide duration: each window sets it on its controls.
    static constexpr int Duration = 2500;  // ms

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace korvalen::ui
