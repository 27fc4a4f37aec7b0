// Writes the program's icon, as the Linux window draws it, into a Windows
// icon file: one 48 x 48 image of 256 colours with no transparent pixels.
// The Windows build's resources take the file this makes.
//
//   app_icon_file OUTPUT.ico
#include <QImage>

#include <cstdint>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_icon_file OUTPUT.ico\n");
        return 2;
    }
    // Painting on an image needs no application object and no display.
    const QImage indexed = korvalen::ui::AppIconImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.width() != 48 || indexed.height() != 48 || indexed.colorCount() > 256) {
        std::fprintf(stderr, "app_icon_file: the icon is not 48 x 48 in 256 colours\n");
        return 1;
    }
    std::ofstream file(argv[1], std::ios::binary);
    const std::string bytes = IconFile(indexed);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "app_icon_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
