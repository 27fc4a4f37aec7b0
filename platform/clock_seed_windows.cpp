#include "platform/clock_seed.h"

#include <windows.h>

namespace korvalen::platform {

std::uint32_t ClockSeed() {
    // The system time moves in steps of up to 16 ms on Windows, so two runs
    // started together would draw the same line; the performance counter
    // ticks at least every microsecond.
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace korvalen::platform
