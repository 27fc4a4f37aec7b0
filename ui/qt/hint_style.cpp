#include "ui/qt/hint_style.h"

namespace korvalen::ui::qt {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return WakeUpDelay;
    // For this long after a hint, Qt shows the next after 20 ms: never here,
    // where the next waits as long as the first (HintTiming::ReshowDelay).
    if (hint == SH_ToolTip_FallAsleepDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace korvalen::ui::qt
