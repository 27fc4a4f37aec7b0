#pragma once

#include <cstdint>

namespace korvalen::platform {

// From the high-resolution clock, so two runs started in the same millisecond
// still draw differently.
std::uint32_t ClockSeed();

}  // namespace korvalen::platform
