/*
 * Gives the remap list's captions and 16 x 16 pixel images, as 0xAARRGGBB. Items 0 to 35 come from
 * the table, caption and colour together; item 36 is the random item with a red question mark;
 * every other index, 37 or negative alike, is none with a framed cross. Pixels no branch draws
 * stay zero, fully transparent.
 */
#include "ui/remap_items.h"

namespace korvalen::ui {
namespace {

struct RemapItem {
    const char* caption;
    std::uint32_t colour;  // 0xRRGGBB
};

// Captions letter for letter as users know them, item 31's missing blank and
// the repeated colour names included.
constexpr std::array<RemapItem, 36> Remaps{{
    {"0 - обычный", 0x734231},
    {"1 - тёмно-синий", 0x212131},
    {"2 - чёрный", 0x101010},
    {"3 - синий", 0x313163},
    {"4 - светло-синий", 0x215273},
    {"5 - зелёный", 0x185242},
    {"6 - красный", 0x8C2121},
    {"7 - оранж.-коричневый", 0x733121},
    {"8 - красно-коричневый", 0x633131},
    {"9 - серебряный", 0xB5CECE},
    {"10 - жёлтый", 0xFFC639},
    {"11 - кремовый", 0x9C8C6B},
    {"12 - лазурный", 0x294A63},
    {"13 - аквамарин", 0x212163},
    {"14 - бежевый", 0x524A31},
    {"15 - тёмно-синий", 0x102131},
    {"16 - тёмно-зелёный", 0x214221},
    {"17 - тёмно-красный", 0x422121},
    {"18 - серо-коричневый", 0x423121},
    {"19 - золотой", 0xE7B56B},
    {"20 - светло-зелёный", 0x396B31},
    {"21 - серый", 0x42524A},
    {"22 - салатный", 0x84AD39},
    {"23 - оливковый", 0x6B7B21},
    {"24 - оранжевый", 0xF7AD52},
    {"25 - бледно-голубой", 0x638CB5},
    {"26 - красно-розовый", 0xCE5A5A},
    {"27 - фиолетовый", 0x4A315A},
    {"28 - тёмно-красный", 0x943129},
    {"29 - серо-оливковый", 0x635221},
    {"30 - тёмно-серебряный", 0x426363},
    {"31 -небесный", 0x314A73},
    {"32 - бирюзовый", 0x528C63},
    {"33 - светло-серый", 0x8C8C84},
    {"34 - белый", 0xDEDEDE},
    {"35 - тёмно-жёлтый", 0xC6B552},
}};

// Full alpha, joined to a table colour or a drawing colour to make a pixel.
constexpr std::uint32_t Opaque = 0xFF000000;

// 6 x 9 pixels.
constexpr std::array<const char*, 9> QuestionMark{
    ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##..",
};

// Rows follow one another: (x, y) is element y * RemapImageSide + x, so callers keep both below
// RemapImageSide.
std::uint32_t& At(RemapImagePixels& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y * RemapImageSide + x)];
}

}  // namespace

std::string_view RemapItemCaption(int index) {
    if (index >= 0 && index < static_cast<int>(Remaps.size()))
        return Remaps[static_cast<std::size_t>(index)].caption;
    // Any index past the table other than 36, and any negative one, falls to none.
    return index == 36 ? "случайный" : "нет";
}

RemapImagePixels RemapItemImage(int index) {
    // Starts all zero, so the question mark and cross are transparent around their shapes.
    RemapImagePixels pixels{};
    if (index >= 0 && index < static_cast<int>(Remaps.size())) {
        // A remap is a solid square of its colour, e.g. item 6 gives 0xFF8C2121 in every pixel.
        pixels.fill(Opaque | Remaps[static_cast<std::size_t>(index)].colour);
        return pixels;
    }
    if (index == 36) {
        for (int y = 0; y < 9; ++y) {
            // The 6 x 9 mark is placed at (5, 4), covering columns 5 to 10 and rows 4 to 12.
            for (int x = 0; x < 6; ++x) {
                if (QuestionMark[static_cast<std::size_t>(y)][x] == '#')
                    At(pixels, 5 + x, 4 + y) = Opaque | 0xFF2910;
            }
        }
        return pixels;
    }
    // A 10 x 10 box at (3, 3): frame, white inside, a cross joining the inner corners.
    for (int y = 3; y <= 12; ++y) {
        for (int x = 3; x <= 12; ++x) {
            // The box's outer rows and columns, 3 and 12, form its frame.
            const bool frame = x == 3 || x == 12 || y == 3 || y == 12;
            // x == y runs from (3, 3) to (12, 12) and x + y == 15 from (12, 3) to (3, 12), so the
            // cross spans corner to corner.
            const bool cross = x == y || x + y == 15;
            At(pixels, x, y) = Opaque | (frame || cross ? 0x030F21 : 0xFFFFFF);
        }
    }
    return pixels;
}

}  // namespace korvalen::ui
