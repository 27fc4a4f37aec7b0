/*
 * Finds a key's letter by where it sits on the keyboard rather than by the layout: the native scan
 * code is looked up in a table built at compile time, and Qt's key code is used only when no scan
 * code is given. Modifiers become the logic's bit set, and TypeNoSystemKeys gives a control a
 * filter, owned by that control, that swallows printable presses made with system modifiers.
 */
#include "ui/qt/physical_keys.h"

#include <QKeyEvent>
#include <QWidget>

#include <array>

#include "ui/main_window_logic.h"

namespace korvalen::ui::qt {
namespace {

// X11 and Wayland key codes: the evdev code plus 8, in the order of the
// letters' rows on a PC keyboard.
constexpr std::array<char, 256> LetterByKeyCode = [] {
    std::array<char, 256> letters{};
    const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int firstCode[] = {24, 38, 52};
    // Each row's letters take consecutive codes from its first code: row two starts at 38, so code
    // 40 gives 'D'; all other entries stay 0.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i] != '\0'; ++i)
            letters[static_cast<std::size_t>(firstCode[row] + i)] = rows[row][i];
    }
    return letters;
}();

class SystemKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Returning true drops the press before the control types its character; presses without
        // printable text pass through.
        return IsSystemKey(HeldModifiers(key)) && !key.text().isEmpty() && key.text().front().isPrint();
    }
};

}  // namespace

char PhysicalLetter(const QKeyEvent& event) {
    const quint32 code = event.nativeScanCode();
    // A nonzero scan code never falls back to the key code: codes of 256 or more, or codes outside
    // the three rows, give 0.
    if (code != 0) return code < LetterByKeyCode.size() ? LetterByKeyCode[code] : 0;
    const int key = event.key();
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>('A' + (key - Qt::Key_A)) : 0;
}

unsigned HeldModifiers(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return (held & Qt::ShiftModifier ? ModShift : 0u) | (held & Qt::ControlModifier ? ModCtrl : 0u) |
           (held & Qt::AltModifier ? ModAlt : 0u) | (held & Qt::MetaModifier ? ModWin : 0u);
}

void TypeNoSystemKeys(QWidget& control) {
    control.installEventFilter(new SystemKeyFilter(&control));
}

}  // namespace korvalen::ui::qt
