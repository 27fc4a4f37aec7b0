#include "ui/qt/design_font.h"

#include <QFontDatabase>
#include <QStringList>

#include "ui/qt/text.h"
#include "ui/window_layout.h"

namespace korvalen::ui::qt {
namespace {

// The first of families that is installed, alone. Given a list, Qt asks the
// system for stand-ins of each missing family before it tries the next, a
// search that costs a window's start-up more than all its controls' text; the
// family it settles on is this one.
QStringList InstalledFamily(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) return {family};
    }
    return families;
}

QFont Font(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

QString Family(const FontLayout& font) {
    return Text(font.Family);
}

// The layout's family first, then its stand-ins.
const QStringList DesignFamilies{Family(WindowFont), QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                 QStringLiteral("DejaVu Sans")};

const QStringList& DesignFontFamilies() {
    static const QStringList families = InstalledFamily(DesignFamilies);
    return families;
}

}  // namespace

QFont DesignFont(int pixelSize) {
    return Font(DesignFontFamilies(), pixelSize);
}

bool DesignFontInstalled() {
    // Nothing installed leaves the whole list, which starts with it too.
    const QStringList& families = DesignFontFamilies();
    return families.size() == 1 && families.front() == DesignFamilies.front();
}

QFont SmallFont(int pixelSize) {
    // Where "Small Fonts" is missing, the system's own stand-in for it on
    // Debian, DejaVu Sans, as it showed when Qt searched for one.
    static const QStringList families =
        InstalledFamily(QStringList{Family(SpeedButtonFont), QStringLiteral("DejaVu Sans")} + DesignFamilies);
    return Font(families, pixelSize);
}

}  // namespace korvalen::ui::qt
