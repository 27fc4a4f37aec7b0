/*
 * Checks the model catalogue through its public lookups: names by model number, the form and order
 * of every name from 1 to ModelCount, how many models fall in each speed class, and the picture
 * path built from a name. The tests only read the catalogue and share no state.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvalen {
namespace {

// These are fixed pairs spot-checked at both ends of the range, 1 and 64. The stream text names
// the model that failed.
TEST(Catalogue, IdentifiersByNumber) {
    const struct {
        std::int32_t model;
        std::string_view name;
    } rows[] = {
        {1, "ALFA"},      {11, "COPCAR"},   {12, "DART"},     {16, "FIRETRUK"}, {18, "GT24640"},
        {20, "GUNJEEP"},  {28, "LIMO2"},    {42, "STRATOSB"}, {50, "TAXI"},     {53, "TRANCEAM"},
        {54, "TRUKCAB1"}, {55, "TRUKCAB2"}, {64, "ZCX5"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ModelName(row.model), row.name) << "model " << row.model;
    }
}

TEST(Catalogue, IdentifiersAreDistinctSortedUpperCaseAlphanumerics) {
    std::set<std::string_view> seen;
    std::string_view previous;
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        const auto name = ModelName(model);
        SCOPED_TRACE(std::string(name));
        EXPECT_GE(name.size(), 3u);
        EXPECT_LE(name.size(), 8u);
        for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        // Strict less-than on string_view compares bytes, so numbers must follow the byte order of
        // the names. The first name passes against the empty starting value.
        EXPECT_LT(previous, name) << "the numbering is the alphabetical order";
        EXPECT_TRUE(seen.insert(name).second);
        previous = name;
    }
}

TEST(Catalogue, SpeedClassCounts) {
    int fast = 0, slow = 0, neither = 0;
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        switch (ModelSpeedClass(model)) {
            case SpeedClass::Fast: ++fast; break;
            case SpeedClass::Slow: ++slow; break;
            case SpeedClass::Neither: ++neither; break;
        }
    }
    // The three counts add up to 64, so this test also holds only when ModelCount is 64.
    EXPECT_EQ(fast, 23);
    EXPECT_EQ(slow, 18);
    EXPECT_EQ(neither, 23);
    EXPECT_EQ(ModelSpeedClass(11), SpeedClass::Fast);
    EXPECT_EQ(ModelSpeedClass(10), SpeedClass::Slow);
    EXPECT_EQ(ModelSpeedClass(1), SpeedClass::Neither);
}

TEST(Catalogue, PicturePath) {
    EXPECT_EQ(ModelPicturePath(11), "Data/COPCAR.bmp");
    EXPECT_EQ(ModelPicturePath(64), "Data/ZCX5.bmp");
}

}  // namespace
}  // namespace korvalen
