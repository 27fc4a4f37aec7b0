#pragma once

#include <array>
#include <cstdint>

#include "core/random.h"

namespace korvalen {

// The last three models handed out by the random choice, oldest first.
struct RecentPicks {
    std::array<std::int32_t, 3> Models{};
};

// Three independent random models, so the first picks of a run already avoid
// something.
RecentPicks InitialRecentPicks(RandomGenerator& random);

void RememberPick(RecentPicks& recent, std::int32_t model);

struct RandomPick {
    std::int32_t Model;
    std::int32_t Remap;
};

// A model of the mode's speed class that is neither the current model nor a
// recent pick (recorded as a pick), and a remap 0..35 other than the list's
// current index.
RandomPick PickRandomModel(std::int32_t searchMode, std::int32_t currentModel, std::int32_t remapIndex,
                           RecentPicks& recent, RandomGenerator& random);

}  // namespace korvalen
