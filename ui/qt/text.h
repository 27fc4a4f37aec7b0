#pragma once

#include <QString>

#include <string_view>

namespace korvalen::ui::qt {

// The program keeps text as UTF-8 views, which need not end in a NUL.
inline QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace korvalen::ui::qt
