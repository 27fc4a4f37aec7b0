// Draws the program's own sample pictures: one top-down view of each model,
// pointing up, sized for its kind of vehicle, on a flat background colour
// that the bottom-left pixel carries (the window leaves that colour out).
// Saved as Windows bitmaps named after the identifiers.
//
//   sample_pictures OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <random>
#include <string>

#include "core/catalogue.h"

namespace {

using korvalen::SpeedClass;

// The kinds of vehicle drawn; each fixes a size range in SizeOf and which parts DrawVehicle
// paints.
enum class Kind { Car, Sports, Van, Truck, Bus, Tank, Scooter, Jeep, Limo };

// Exact, case-sensitive match of the identifier against fixed lists, tried in order. A name in no
// list is a Car. Sports never comes from here: main turns a Car into Sports by its speed class.
Kind KindOf(std::string_view name) {
    const auto is = [&](std::initializer_list<std::string_view> names) {
        for (auto n : names)
            if (n == name) return true;
        return false;
    };
    if (is({"BUS"})) return Kind::Bus;
    if (is({"TANK", "APC"})) return Kind::Tank;
    if (is({"VESPA"})) return Kind::Scooter;
    if (is({"JEEP", "GUNJEEP", "MONSTER", "PICKUP"})) return Kind::Jeep;
    if (is({"LIMO", "LIMO2", "ISETLIMO"})) return Kind::Limo;
    if (is({"BOXTRUCK", "FIRETRUK", "GTRUCK", "TANKER", "TOWTRUCK", "TRUKCAB1", "TRUKCAB2", "TRUKCONT",
            "TRUKTRNS"}))
        return Kind::Truck;
    if (is({"BANKVAN", "HOTDOG", "ICECREAM", "SWATVAN", "TVVAN", "VAN", "MEDICAR"})) return Kind::Van;
    return Kind::Car;
}

// Body size in pixels, width by length, the long side vertical because the vehicle points up. Bus,
// Tank and Scooter are fixed; the other kinds add jitter. For example, a Truck is 38 to 42 wide
// and 96 to 124 long. These draws come before main draws the paint, so they shift which colours
// each model gets.
QSize SizeOf(Kind kind, std::mt19937& random) {
    // Each call draws one whole number from 0 to spread inclusive and advances random by one draw.
    const auto jitter = [&](int spread) { return std::uniform_int_distribution<int>(0, spread)(random); };
    switch (kind) {
        case Kind::Bus: return {36, 120};
        case Kind::Tank: return {44, 76};
        case Kind::Scooter: return {14, 30};
        // In a braced list the width's draw is made before the length's.
        case Kind::Jeep: return {32 + jitter(4), 56 + jitter(6)};
        case Kind::Limo: return {30, 84 + jitter(8)};
        case Kind::Truck: return {38 + jitter(4), 96 + jitter(28)};
        case Kind::Van: return {34 + jitter(2), 64 + jitter(8)};
        case Kind::Sports: return {30 + jitter(2), 56 + jitter(6)};
        case Kind::Car: return {28 + jitter(6), 52 + jitter(10)};
    }
    // Reached only for a value outside the enumerators.
    return {30, 56};
}

// Paints count pairs of dark wheels, each sticking 2 pixels out past the body's sides, spread
// evenly from 6 below the top to 6 above the bottom. With count 1 the divisor stays 1, so the
// single pair sits at the top. Body 100 long, count 3: h = min(10, 16.7) = 10, step (100 - 12 -
// 10) / 2 = 39, pairs at top + 6, 45 and 84.
void DrawWheels(QPainter& p, const QRectF& body, int count) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 24));
    const qreal w = 4, h = std::min<qreal>(10, body.height() / 6);
    for (int i = 0; i < count; ++i) {
        const qreal y = body.top() + 6 + i * (body.height() - 12 - h) / std::max(1, count - 1);
        p.drawRect(QRectF(body.left() - 2, y, w, h));
        p.drawRect(QRectF(body.right() - w + 2, y, w, h));
    }
}

// Draws one vehicle filling area, front at the top. Scooter and Tank have shapes of their own and
// return early. Every other kind gets wheels, a rounded body, its cab or windows, then lights.
// random is drawn from only for a Truck's load.
void DrawVehicle(QPainter& p, Kind kind, const QRectF& area, QColor paint, std::mt19937& random) {
    // With antialiasing off, every edge pixel is either a drawn colour or the background. No blend
    // of the two is left to survive when the window drops the background colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor glass(70, 110, 140), dark = paint.darker(150), light = paint.lighter(130);
    // The 2-pixel side inset keeps the wheels, which stick out 2 pixels past the body, inside
    // area.
    QRectF body = area.adjusted(2, 1, -2, -1);

    if (kind == Kind::Scooter) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(body.center().x() - 2, body.top(), 4, body.height()));
        p.setBrush(paint);
        p.drawRoundedRect(QRectF(body.left(), body.top() + 6, body.width(), body.height() - 12), 4, 4);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(body.left() - 1, body.top() + 5, body.width() + 2, 2));
        return;
    }
    if (kind == Kind::Tank) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 36));
        p.drawRect(QRectF(body.left(), body.top() + 2, 8, body.height() - 4));
        p.drawRect(QRectF(body.right() - 8, body.top() + 2, 8, body.height() - 4));
        p.setBrush(paint);
        p.drawRect(body.adjusted(7, 6, -7, -4));
        p.setBrush(dark);
        const QPointF c(body.center().x(), body.center().y() + 6);
        p.drawEllipse(c, 10, 12);
        p.drawRect(QRectF(c.x() - 2, body.top(), 4, c.y() - body.top()));
        return;
    }

    // Trucks, buses and limousines get three wheel pairs, the rest two. The wheels come first so
    // the body covers their inner halves.
    DrawWheels(p, body, kind == Kind::Truck || kind == Kind::Bus || kind == Kind::Limo ? 3 : 2);
    p.setPen(QPen(dark, 1));
    p.setBrush(paint);
    // Cars and sports cars get rounder corners than the boxier kinds.
    const qreal round = kind == Kind::Sports || kind == Kind::Car ? 7 : 3;
    p.drawRoundedRect(body, round, round);

    p.setPen(Qt::NoPen);
    if (kind == Kind::Truck) {
        // Cab in front, load behind.
        const QRectF cab(body.left() + 1, body.top() + 1, body.width() - 2, 26);
        p.setBrush(light);
        p.drawRect(cab);
        p.setBrush(glass);
        p.drawRect(QRectF(cab.left() + 3, cab.top() + 4, cab.width() - 6, 6));
        // The load is either darkened paint or grey, one draw.
        p.setBrush(std::uniform_int_distribution<int>(0, 1)(random) ? dark : QColor(170, 170, 170));
        p.drawRect(
            QRectF(body.left() + 1, cab.bottom() + 3, body.width() - 2, body.bottom() - cab.bottom() - 4));
    } else if (kind == Kind::Bus) {
        p.setBrush(glass);
        p.drawRect(QRectF(body.left() + 4, body.top() + 3, body.width() - 8, 6));
        p.setBrush(light);
        p.drawRect(QRectF(body.left() + 5, body.top() + 14, body.width() - 10, body.height() - 20));
    } else {
        // Windscreen, roof, rear window; a cabriolet shows its seats instead.
        const qreal length = body.height();
        // For a body 60 long, the windscreen starts 16.8 below the top and is 7.2 tall. The roof
        // below it is 15.6 long (24 for a Limo), then the rear window is 4.8.
        const QRectF screen(body.left() + 4, body.top() + length * 0.28, body.width() - 8, length * 0.12);
        const QRectF roof(body.left() + 4, screen.bottom(), body.width() - 8,
                          length * (kind == Kind::Limo ? 0.4 : 0.26));
        const QRectF rear(body.left() + 5, roof.bottom(), body.width() - 10, length * 0.08);
        p.setBrush(glass);
        p.drawRect(screen);
        p.drawRect(rear);
        // A Jeep's roof area takes a fixed dark colour in place of the lightened paint.
        p.setBrush(kind == Kind::Jeep ? QColor(60, 60, 50) : light);
        p.drawRect(roof);
    }
    // Head and tail lights.
    p.setBrush(QColor(255, 240, 170));
    // Headlights sit at the front corners, 3 pixels in from each side; tail lights sit at the same
    // places on the bottom edge.
    p.drawRect(QRectF(body.left() + 3, body.top() + 1, 4, 2));
    p.drawRect(QRectF(body.right() - 7, body.top() + 1, 4, 2));
    p.setBrush(QColor(200, 20, 20));
    p.drawRect(QRectF(body.left() + 3, body.bottom() - 2, 4, 2));
    p.drawRect(QRectF(body.right() - 7, body.bottom() - 2, 4, 2));
}

}  // namespace

// Draws and saves NAME.bmp for each model number from 1 to ModelCount. It stops with 1 at the
// first folder or write failure, and returns 2 on a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (int model = 1; model <= korvalen::ModelCount; ++model) {
        const std::string_view name = korvalen::ModelName(model);
        // Seeded from the model number alone, so every run draws the same sizes and colours for
        // each model.
        std::mt19937 random(static_cast<unsigned>(model) * 2654435761u);
        Kind kind = KindOf(name);
        // Only a Car whose speed class is Fast becomes Sports.
        if (kind == Kind::Car && korvalen::ModelSpeedClass(model) == SpeedClass::Fast) kind = Kind::Sports;
        const QSize size = SizeOf(kind, random);

        // Background colours that no vehicle uses, so leaving them out hides nothing.
        const QColor backgrounds[] = {QColor(255, 0, 255), QColor(0, 255, 0), QColor(0, 255, 255)};
        // Model 1 gets green, 2 cyan, 3 magenta, and so on round.
        const QColor background = backgrounds[model % 3];
        // A 2-pixel margin on every side keeps the bottom-left pixel the background colour.
        QImage image(size.width() + 4, size.height() + 4, QImage::Format_RGB32);
        image.fill(background);

        // Each channel falls from 40 to 220.
        std::uniform_int_distribution<int> channel(40, 220);
        QColor paint(channel(random), channel(random), channel(random));
        // Fixed colours replace the random paint only after its three draws are made, so later
        // draws, such as a truck's load, stay the same.
        if (name == "COPCAR" || name == "EDSELFBI") paint = QColor(30, 40, 110);
        if (name == "TAXI") paint = QColor(235, 190, 30);
        if (name == "FIRETRUK") paint = QColor(190, 25, 25);
        if (name == "MEDICAR" || name == "ICECREAM") paint = QColor(230, 230, 230);
        if (name == "TANK" || name == "APC" || name == "GUNJEEP") paint = QColor(85, 100, 55);

        QPainter painter(&image);
        DrawVehicle(painter, kind, QRectF(2, 2, size.width(), size.height()), paint, random);
        // Painting ends before the image is saved.
        painter.end();

        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".bmp");
        if (!image.save(path, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
