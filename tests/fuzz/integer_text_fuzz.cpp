#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/integer_text.h"

// Reading never crashes or hangs, and whatever reads as a number writes back
// as text that reads as the same number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = korvalen::ReadInteger(text)) {
        if (korvalen::ReadInteger(korvalen::WriteInteger(*value)) != value) std::abort();
    }
    return 0;
}
