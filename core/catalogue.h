#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvalen {

inline constexpr std::int32_t ModelCount = 64;

enum class SpeedClass : char { Fast = 'f', Slow = 's', Neither = 'm' };

// Model numbers run 1..ModelCount; every producer keeps them in range, so
// these lookups take the number as given.
std::string_view ModelName(std::int32_t model);
SpeedClass ModelSpeedClass(std::int32_t model);

// Relative to the program's folder.
std::string ModelPicturePath(std::int32_t model);

}  // namespace korvalen
