#include "ui/qt/physical_keys.h"

#include <QKeyEvent>

#include <array>

namespace korvalen::ui::qt {
namespace {

// X11 and Wayland key codes: the evdev code plus 8, in the order of the
// letters' rows on a PC keyboard.
constexpr std::array<char, 256> LetterByKeyCode = [] {
    std::array<char, 256> letters{};
    const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int firstCode[] = {24, 38, 52};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i] != '\0'; ++i)
            letters[static_cast<std::size_t>(firstCode[row] + i)] = rows[row][i];
    }
    return letters;
}();

}  // namespace

char PhysicalLetter(const QKeyEvent& event) {
    const quint32 code = event.nativeScanCode();
    if (code != 0) return code < LetterByKeyCode.size() ? LetterByKeyCode[code] : 0;
    const int key = event.key();
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>('A' + (key - Qt::Key_A)) : 0;
}

}  // namespace korvalen::ui::qt
