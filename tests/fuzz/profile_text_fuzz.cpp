#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/profile_file.h"
#include "core/profile_text.h"

namespace {

// Names a program would use: letters and digits, never empty.
std::string Name(FuzzedDataProvider& input) {
    static constexpr char Letters[] = "abAB09Ss";
    std::string name(1 + input.ConsumeIntegralInRange<std::size_t>(0, 3), 'x');
    for (char& c : name) c = Letters[input.ConsumeIntegralInRange<std::size_t>(0, sizeof Letters - 2)];
    return name;
}

// A value that the reader gives back as written: no line breaks or NULs, no
// blanks at the ends, no enclosing pair of quotes, within the length the
// reader returns.
std::string Value(FuzzedDataProvider& input) {
    std::string value = input.ConsumeRandomLengthString(korvalen::ProfileValueLimit);
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\0') c = '_';
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v'; };
    while (!value.empty() && blank(value.front())) value.erase(0, 1);
    while (!value.empty() && blank(value.back())) value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value.back() = '_';
    }
    return value;
}

}  // namespace

// Reading any text never crashes or hangs; setting a key in any text and
// reading it back gives what was written, and every other key reads as before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = Name(input);
    const std::string key = Name(input);
    const std::string otherSection = Name(input);
    const std::string otherKey = Name(input);
    const std::string value = Value(input);
    // The same rules on a file kept in UTF-16.
    const bool utf16 = input.ConsumeBool();
    const std::string text = (utf16 ? "\xff\xfe" : "") + input.ConsumeRemainingBytesAsString();
    const auto read = [](std::string_view file, std::string_view s, std::string_view k) {
        const korvalen::ProfileKey keys[] = {{s, k}};
        return korvalen::ProfileFileValues(file, keys).front();
    };

    (void)read(text, section, key);
    const auto otherBefore = read(text, otherSection, otherKey);

    const korvalen::ProfileEntry entries[] = {{section, key, value}};
    const std::string edited = korvalen::SetProfileFileValues(text, entries);
    if (read(edited, section, key) != value) std::abort();
    if (korvalen::IsUtf16Profile(edited) != korvalen::IsUtf16Profile(text)) std::abort();

    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    const bool sameKey = lower(section) == lower(otherSection) && lower(key) == lower(otherKey);
    if (!sameKey && read(edited, otherSection, otherKey) != otherBefore) std::abort();
    return 0;
}
