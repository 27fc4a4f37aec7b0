// Writes the program's icon, as the Linux window draws it: into a Windows
// icon file, one 48 x 48 image of 256 colours with no transparent pixels,
// which the Windows build's resources take; into a PNG file of a given side
// or an SVG file of the same drawing, for the desktop's icon theme; into a
// C++ source of its pixels, which the Linux window shows, so that it draws
// nothing of its icon at start-up.
//
//   app_icon_file OUTPUT.ico
//   app_icon_file --png SIDE OUTPUT.png
//   app_icon_file --svg OUTPUT.svg
//   app_icon_file --pixels OUTPUT.cpp
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/qt/app_icon.h"

namespace {

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string IconFile(const QImage& indexed) {
    const auto side = static_cast<std::uint32_t>(indexed.width());
    const std::uint32_t maskStride = (side + 31) / 32 * 4;
    const std::uint32_t imageSize = 40 + 256 * 4 + side * side + maskStride * side;

    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon
    Put16(out, 1);  // one image
    out += static_cast<char>(side);
    out += static_cast<char>(side);
    out += '\0';  // 256 colours
    out += '\0';
    Put16(out, 1);  // planes
    Put16(out, 8);  // bits per pixel
    Put32(out, imageSize);
    Put32(out, 6 + 16);

    Put32(out, 40);
    Put32(out, side);
    Put32(out, side * 2);  // the colour rows and the mask's
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);  // BI_RGB
    Put32(out, side * side + maskStride * side);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 256);
    Put32(out, 0);
    const QList<QRgb> colours = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : 0;
        out += static_cast<char>(qBlue(colour));
        out += static_cast<char>(qGreen(colour));
        out += static_cast<char>(qRed(colour));
        out += '\0';
    }
    for (int y = static_cast<int>(side) - 1; y >= 0; --y) {  // bottom row first
        out.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), side);
    }
    out.append(maskStride * side, '\0');  // every pixel drawn
    return out;
}

std::string Number(qreal value) {
    return QString::number(value, 'g', 6).toStdString();
}

// The same square, sign and pens as the window's icon, as vectors.
std::string IconSvg() {
    using korvalen::ui::qt::AppIconSide;
    std::string path;
    const QPainterPath sign = korvalen::ui::qt::AppIconSign();
    for (int i = 0; i < sign.elementCount(); ++i) {
        const QPainterPath::Element element = sign.elementAt(i);
        if (!path.empty()) path += ' ';
        switch (element.type) {
            case QPainterPath::MoveToElement: path += 'M'; break;
            case QPainterPath::LineToElement: path += 'L'; break;
            case QPainterPath::CurveToElement: path += 'C'; break;
            case QPainterPath::CurveToDataElement: break;
        }
        path += Number(element.x) + ',' + Number(element.y);
    }
    const std::string side = std::to_string(AppIconSide);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n" +
        "  <rect width=\"" + side + "\" height=\"" + side + "\" fill=\"#000000\"/>\n";
    for (const auto& pen : korvalen::ui::qt::AppIconPens) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", qRed(pen.Colour), qGreen(pen.Colour),
                      qBlue(pen.Colour));
        svg += "  <path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
               Number(pen.Width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }
    return svg + "</svg>\n";
}

// The definition of BuiltAppIcon over the pixels of image, in the form
// QImage::Format_RGB32 keeps them: one QRgb a pixel, row after row.
std::string PixelsSource(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const int side = pixels.width();
    std::string source =
        "// Made by tools/app_icon_file from the icon's drawing at build time.\n"
        "#include <QImage>\n\n#include <cstdint>\n\n#include \"ui/qt/app_icon.h\"\n\n"
        "namespace korvalen::ui::qt {\nnamespace {\n\nconst std::uint32_t Pixels[] = {\n";
    char number[16];
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* const line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        source += "   ";
        for (int x = 0; x < side; ++x) {
            std::snprintf(number, sizeof number, " 0x%08xu,", static_cast<unsigned>(line[x]));
            source += number;
        }
        source += '\n';
    }
    const std::string width = std::to_string(side), height = std::to_string(pixels.height());
    return source +
           "};\n\n}  // namespace\n\nQImage BuiltAppIcon() {\n    return QImage(reinterpret_cast<const "
           "uchar*>(Pixels), " +
           width + ", " + height + ", " + width +
           " * 4, QImage::Format_RGB32);\n}\n\n}  // namespace korvalen::ui::qt\n";
}

bool WriteFile(const char* name, const std::string& bytes) {
    std::ofstream file(name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.flush()) return true;
    std::fprintf(stderr, "app_icon_file: cannot write %s\n", name);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--svg" && argc == 3) return WriteFile(argv[2], IconSvg()) ? 0 : 1;
    if (mode == "--pixels" && argc == 3)
        return WriteFile(argv[2], PixelsSource(korvalen::ui::qt::AppIconImage())) ? 0 : 1;
    if (mode == "--png" && argc == 4) {
        const int side = std::atoi(argv[2]);
        if (side < 16 || side > 1024) {
            std::fprintf(stderr, "app_icon_file: a side of 16 to 1024 pixels, not %s\n", argv[2]);
            return 2;
        }
        if (korvalen::ui::qt::AppIconImage(side).save(QString::fromLocal8Bit(argv[3]), "PNG")) return 0;
        std::fprintf(stderr, "app_icon_file: cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc != 2 || mode.starts_with("--")) {
        std::fprintf(stderr,
                     "usage: app_icon_file OUTPUT.ico | --png SIDE OUTPUT.png | --svg OUTPUT.svg | --pixels "
                     "OUTPUT.cpp\n");
        return 2;
    }
    // Painting on an image needs no application object and no display.
    const QImage indexed =
        korvalen::ui::qt::AppIconImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.width() != 48 || indexed.height() != 48 || indexed.colorCount() > 256) {
        std::fprintf(stderr, "app_icon_file: the icon is not 48 x 48 in 256 colours\n");
        return 1;
    }
    return WriteFile(argv[1], IconFile(indexed)) ? 0 : 1;
}
