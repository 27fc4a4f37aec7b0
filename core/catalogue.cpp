/*
 * Maps model numbers 1 to ModelCount to a name and speed class from one fixed table, and builds
 * each model's picture path from its name. Every lookup goes through At, which turns the 1-based
 * number into an array index.
 */
#include "core/catalogue.h"

#include <array>
#include <cassert>

namespace korvalen {
namespace {

struct Model {
    std::string_view name;
    SpeedClass speed;
};

// One-letter aliases keep the table rows short; m marks Neither.
constexpr SpeedClass f = SpeedClass::Fast;
constexpr SpeedClass s = SpeedClass::Slow;
constexpr SpeedClass m = SpeedClass::Neither;

// Numbered in the alphabetical order of the identifiers; the number is what the
// slider shows and what the settings file stores, so the order is fixed.
constexpr std::array<Model, ModelCount> Models{{
    {"ALFA", m},     {"ALLARD", f},   {"AMDB4", m},    {"APC", s},      {"BANKVAN", s},  {"BMW", m},
    {"BOXTRUCK", s}, {"BUG", m},      {"BUICK", m},    {"BUS", s},      {"COPCAR", f},   {"DART", m},
    {"EDSEL", f},    {"EDSELFBI", f}, {"FIAT", s},     {"FIRETRUK", s}, {"GRAHAM", f},   {"GT24640", f},
    {"GTRUCK", s},   {"GUNJEEP", m},  {"HOTDOG", s},   {"ICECREAM", s}, {"ISETLIMO", m}, {"ISETTA", m},
    {"JEEP", m},     {"JEFFREY", f},  {"LIMO", m},     {"LIMO2", m},    {"MEDICAR", f},  {"MERC", f},
    {"MESSER", m},   {"MIURA", f},    {"MONSTER", m},  {"MORGAN", m},   {"MORRIS", m},   {"PICKUP", s},
    {"RTYPE", f},    {"SPIDER", m},   {"SPRITE", m},   {"STINGRAY", f}, {"STRATOS", f},  {"STRATOSB", f},
    {"STRIPETB", f}, {"STYPE", f},    {"STYPECAB", f}, {"SWATVAN", s},  {"T2000GT", f},  {"TANK", s},
    {"TANKER", m},   {"TAXI", m},     {"TBIRD", m},    {"TOWTRUCK", s}, {"TRANCEAM", f}, {"TRUKCAB1", s},
    {"TRUKCAB2", s}, {"TRUKCONT", m}, {"TRUKTRNS", m}, {"TVVAN", s},    {"VAN", s},      {"VESPA", s},
    {"VTYPE", f},    {"WBTWIN", f},   {"XK120", f},    {"ZCX5", f},
}};

const Model& At(std::int32_t model) {
    // Numbers outside 1..ModelCount break the callers' precondition; the assert stops them only in
    // builds without NDEBUG.
    assert(model >= 1 && model <= ModelCount);
    // Model 1 is Models[0], ALFA, and model 64 is ZCX5.
    return Models[static_cast<std::size_t>(model - 1)];
}

}  // namespace

std::string_view ModelName(std::int32_t model) {
    return At(model).name;
}

SpeedClass ModelSpeedClass(std::int32_t model) {
    return At(model).speed;
}

std::string ModelPicturePath(std::int32_t model) {
    // Example: model 1 gives Data/ALFA.bmp.
    std::string path = "Data/";
    path += ModelName(model);
    path += ".bmp";
    return path;
}

}  // namespace korvalen
