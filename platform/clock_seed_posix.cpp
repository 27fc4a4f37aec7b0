#include "platform/clock_seed.h"

#include <chrono>

namespace korvalen::platform {

std::uint32_t ClockSeed() {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Fold the fast-moving low bits and the rest together.
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace korvalen::platform
