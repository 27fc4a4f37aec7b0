#include "ui/qt/hint_style.h"

namespace korvalen::ui::qt {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return WakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace korvalen::ui::qt
