#include "platform/password_file.h"

#include <charconv>

namespace korvalen::platform {

std::optional<std::string> HomeInPasswordText(std::string_view text, uid_t uid) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view fields[7];
        std::size_t count = 0;
        for (; count < 7; ++count) {
            const auto colon = line.find(':');
            fields[count] = line.substr(0, colon);
            if (colon == std::string_view::npos) break;
            line.remove_prefix(colon + 1);
        }
        if (count < 5) continue;  // fewer than the six fields up to the home
        const std::string_view number = fields[2];
        unsigned long long value = 0;
        const auto [next, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || next != number.data() + number.size() || number.empty() || value != uid)
            continue;
        const std::string_view home = fields[5];
        if (home.empty() || home.front() != '/') return std::nullopt;
        return std::string(home);
    }
    return std::nullopt;
}

}  // namespace korvalen::platform
