/*
 * Draws random models and remaps. PickRandomModel retries until a model fits the search mode's
 * speed class, differs from the current model and is not among the recent picks. It then records
 * the model in the caller's RecentPicks, which InitialRecentPicks fills before the first draw.
 */
#include "core/random_choice.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/selection.h"

namespace korvalen {
namespace {

// SearchAny, and any other mode value, accepts every model.
bool FitsMode(std::int32_t searchMode, std::int32_t model) {
    switch (searchMode) {
        case SearchFast: return ModelSpeedClass(model) == SpeedClass::Fast;
        case SearchSlow: return ModelSpeedClass(model) == SpeedClass::Slow;
        default: return true;
    }
}

}  // namespace

RecentPicks InitialRecentPicks(RandomGenerator& random) {
    RecentPicks recent;
    // The three starting values may repeat one another.
    for (auto& model : recent.Models) model = RandomInteger(random, 1, ModelCount);
    return recent;
}

void RememberPick(RecentPicks& recent, std::int32_t model) {
    // The window slides: {a, b, c} with pick d becomes {b, c, d}, and the oldest pick drops out.
    recent.Models = {recent.Models[1], recent.Models[2], model};
}

RandomPick PickRandomModel(std::int32_t searchMode, std::int32_t currentModel, std::int32_t remapIndex,
                           RecentPicks& recent, RandomGenerator& random) {
    // Rejection ends quickly: at most four models are excluded and the
    // smallest class has 18 members.
    std::int32_t model = 0;
    do {
        model = RandomInteger(random, 1, ModelCount);
    } while (!FitsMode(searchMode, model) || model == currentModel ||
             std::find(recent.Models.begin(), recent.Models.end(), model) != recent.Models.end());
    RememberPick(recent, model);

    std::int32_t remap = 0;
    // A remapIndex outside 0..35, such as 36, never matches, so the first draw is kept.
    do {
        remap = RandomInteger(random, 0, RemapCount - 1);
    } while (remap == remapIndex);
    return {model, remap};
}

}  // namespace korvalen
