/*
 * Checks random picks of model and remap. RecentPicks holds the last three models, oldest first,
 * and RememberPick shifts a new one in at the end. PickRandomModel draws from the search mode's
 * speed class a model that is neither the current one nor recent, records it in the history, and
 * returns a remap unlike the index given. Each test seeds its own RandomGenerator so runs repeat.
 */
#include "core/random_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/catalogue.h"
#include "core/selection.h"

namespace korvalen {
namespace {

// This is a linear search of the three stored models.
bool Recent(const RecentPicks& recent, std::int32_t model) {
    return std::find(recent.Models.begin(), recent.Models.end(), model) != recent.Models.end();
}

TEST(RememberPick, ShiftsOldestOut) {
    // Starting from {2, 11, 13}, remembering 40 drops the oldest, 2.
    RecentPicks recent{{2, 11, 13}};
    RememberPick(recent, 40);
    EXPECT_EQ(recent.Models, (std::array<std::int32_t, 3>{11, 13, 40}));
}

TEST(InitialRecentPicks, ThreeModels) {
    RandomGenerator random(7);
    for (int i = 0; i < 200; ++i) {
        for (auto model : InitialRecentPicks(random).Models) {
            ASSERT_GE(model, 1);
            ASSERT_LE(model, ModelCount);
        }
    }
}

TEST(PickRandomModel, KeepsToTheClassAndAvoidsCurrentAndRecent) {
    const struct {
        std::int32_t mode;
        std::set<SpeedClass> allowed;
        // The counts match the class sizes 23, 18 and 64 from the catalogue. Over 3000 draws,
        // every model of the class must therefore turn up despite the exclusions.
        std::size_t reachable;  // distinct models over many draws
    } rows[] = {
        {SearchFast, {SpeedClass::Fast}, 23},
        {SearchSlow, {SpeedClass::Slow}, 18},
        {SearchAny, {SpeedClass::Fast, SpeedClass::Slow, SpeedClass::Neither}, 64},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        RandomGenerator random(static_cast<unsigned>(row.mode));
        RecentPicks recent = InitialRecentPicks(random);
        std::int32_t current = 1;
        std::set<std::int32_t> seen;
        for (int press = 0; press < 3000; ++press) {
            // The history is copied first because PickRandomModel changes it in place, and
            // exclusion is judged against the history before the draw.
            const RecentPicks before = recent;
            // The remap index 0 is passed only because the call needs one; this test checks
            // models.
            const RandomPick pick = PickRandomModel(row.mode, current, 0, recent, random);
            ASSERT_TRUE(row.allowed.count(ModelSpeedClass(pick.Model)));
            ASSERT_NE(pick.Model, current);
            ASSERT_FALSE(Recent(before, pick.Model));
            ASSERT_EQ(recent.Models,
                      (std::array<std::int32_t, 3>{before.Models[1], before.Models[2], pick.Model}));
            seen.insert(pick.Model);
            current = pick.Model;
        }
        EXPECT_EQ(seen.size(), row.reachable);
    }
}

TEST(PickRandomModel, HistoryExample) {
    RandomGenerator random(99);
    for (int i = 0; i < 500; ++i) {
        RecentPicks recent{{2, 11, 13}};
        const auto pick = PickRandomModel(SearchFast, 14, 0, recent, random);
        ASSERT_TRUE(pick.Model != 2 && pick.Model != 11 && pick.Model != 13 && pick.Model != 14);
        ASSERT_EQ(recent.Models, (std::array<std::int32_t, 3>{11, 13, pick.Model}));
    }
}

// The history always holds the earlier picks. Starting at 11, press 2 avoids the current a and the
// recent a; press 3 avoids b and the recent a and b; press 4 avoids c, b and a. So four presses
// give four different models for every seed.
TEST(PickRandomModel, FourPressesGiveFourDifferentModels) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        RandomGenerator random(seed);
        RecentPicks recent = InitialRecentPicks(random);
        std::int32_t current = 11;
        std::set<std::int32_t> picked;
        for (int press = 0; press < 4; ++press) {
            current = PickRandomModel(SearchFast, current, 0, recent, random).Model;
            picked.insert(current);
        }
        ASSERT_EQ(picked.size(), 4u) << "seed " << seed;
    }
}

TEST(PickRandomModel, RemapDiffersFromTheListAndIsARealRemap) {
    RandomGenerator random(5);
    RecentPicks recent{};
    // The index runs from 0 through RemapNone, covering remap numbers and the entries after them.
    for (std::int32_t index = 0; index <= RemapNone; ++index) {
        std::set<std::int32_t> remaps;
        for (int i = 0; i < 400; ++i) {
            const auto pick = PickRandomModel(SearchAny, 1, index, recent, random);
            ASSERT_NE(pick.Remap, index);
            ASSERT_GE(pick.Remap, 0);
            ASSERT_LE(pick.Remap, 35);
            remaps.insert(pick.Remap);
        }
        // Below RemapCount, the index is one of the 36 remaps 0..35 and is excluded, leaving 35.
        // From RemapCount on, nothing is excluded and all 36 remaps turn up.
        EXPECT_EQ(remaps.size(), index < RemapCount ? 35u : 36u) << "index " << index;
    }
}

}  // namespace
}  // namespace korvalen
