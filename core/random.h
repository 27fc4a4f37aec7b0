#pragma once

#include <cstdint>
#include <random>

namespace korvalen {

// One generator per process, seeded once by the caller and passed to every
// draw, so tests can seed their own.
using RandomGenerator = std::mt19937;

inline std::int32_t RandomInteger(RandomGenerator& random, std::int32_t lowest, std::int32_t highest) {
    return std::uniform_int_distribution<std::int32_t>(lowest, highest)(random);
}

}  // namespace korvalen
