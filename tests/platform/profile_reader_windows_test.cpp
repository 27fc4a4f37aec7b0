// Reads every file under tests/data with Windows' own profile reader and with
// the program's, and compares what each key means to them. Run under Wine,
// Windows' reader is Wine's, which differs from Windows in known places: those
// are listed below with Windows' answer, and the program keeps to Windows.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "core/cp1251.h"
#include "core/profile_file.h"
#include "core/profile_text.h"

namespace korvalen {
namespace {

namespace fs = std::filesystem;

constexpr char Missing[] = "\x01(missing)";

struct Key {
    std::string section;
    std::string key;
    auto operator<=>(const Key&) const = default;
};

std::string Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// A name the ANSI functions can be given at all.
bool Passable(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '=' || c == '[' || c == ']';
    });
}

// Every section and key name the file holds, each key tried under every
// section (a key of one section must not be found in another), and the
// program's own keys, also in other letter cases.
std::set<Key> KeysToLookUp(const std::string& text) {
    std::set<std::string> sections = {"Position", "Model", "SearchMode", "String", "MODEL", "string"};
    std::set<std::string> keys = {"Left",   "Top",      "LastModel", "Angle", "Remap",   "SearchMode",
                                  "String", "AngEmpty", "RemEmpty",  "ANGLE", "remempty"};
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view lineText(text.data() + start, end - start);
        start = end + 1;
        const std::string trimmed = Trim(lineText);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            const std::string name = Trim(std::string_view(trimmed).substr(1, trimmed.find(']') - 1));
            if (Passable(name)) sections.insert(name);
        } else if (const auto equals = trimmed.find('='); equals != std::string::npos) {
            const std::string name = Trim(std::string_view(trimmed).substr(0, equals));
            if (Passable(name)) keys.insert(name);
        }
    }
    std::set<Key> result;
    for (const auto& section : sections) {
        for (const auto& key : keys) result.insert({section, key});
    }
    return result;
}

// The value as a caller of the 8-bit function sees it: a C string.
std::string WindowsReader(const std::string& file, const Key& key) {
    std::string value(ProfileValueLimit + 1, '\0');
    const DWORD length = GetPrivateProfileStringA(key.section.c_str(), key.key.c_str(), Missing, value.data(),
                                                  static_cast<DWORD>(value.size()), file.c_str());
    value.resize(length);
    return value.substr(0, value.find('\0'));
}

std::wstring Wide1251(const std::string& bytes) {
    const std::u16string units = Cp1251ToUtf16(bytes);
    return {units.begin(), units.end()};
}

// A UTF-16 file through the wide function, its value then in code page 1251
// as the 8-bit function gives it on a Russian system, whatever code page Wine
// runs in here; a character the code page lacks is '?'.
std::string WindowsReaderUtf16(const fs::path& file, const Key& key) {
    std::wstring value(ProfileValueLimit + 1, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(Wide1251(key.section).c_str(), Wide1251(key.key).c_str(), L"\x01(missing)",
                                 value.data(), static_cast<DWORD>(value.size()), file.wstring().c_str());
    value.resize(length);
    if (value == L"\x01(missing)") return Missing;
    value.resize(value.find(L'\0') == std::wstring::npos ? value.size() : value.find(L'\0'));
    if (value.empty()) return {};
    std::string bytes(value.size() * 2, '\0');
    const int written =
        WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, value.data(), static_cast<int>(value.size()),
                            bytes.data(), static_cast<int>(bytes.size()), "?", nullptr);
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

// The file's text as a program using the 8-bit functions reads it.
std::string EightBitText(const std::string& bytes) {
    if (!IsUtf16Profile(bytes)) return bytes;
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return Utf16ToCp1251(units);
}

// Where Wine's reader is not Windows': file, section, key → Windows' answer.
const std::map<std::pair<std::string, Key>, std::string> WineDeviations = {
    // Wine takes a section name up to the last ']' of its line, Windows up to
    // the first, so to Windows the first [Model] is this one.
    {{"bracket_after_section.ini", {"Model", "Angle"}}, "45"},
    {{"bracket_after_section.ini", {"MODEL", "Angle"}}, "45"},
    {{"bracket_after_section.ini", {"Model", "ANGLE"}}, "45"},
    {{"bracket_after_section.ini", {"MODEL", "ANGLE"}}, "45"},
};

// Where the program and Wine differ and Windows' own answer has not been
// measured: left out of the comparison until it is. An empty key stands for
// every key of the section.
const std::set<std::pair<std::string, Key>> Unmeasured = {
    // A section line with no ']': the program takes the rest of the line for
    // the name, Wine does not take it for a section line at all (so to Wine the
    // first [Model] is a later one).
    {"damaged.ini", {"Model", ""}},
    {"damaged.ini", {"MODEL", ""}},
};

bool IsUnmeasured(const std::string& file, const Key& key) {
    return Unmeasured.contains({file, key}) || Unmeasured.contains({file, {key.section, ""}});
}

TEST(ProfileReader, MeansToTheProgramWhatItMeansToWindows) {
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(KORVALEN_TEST_DATA)) {
        if (entry.path().extension() != ".ini") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The profile functions look a bare name up in the Windows folder.
        const std::string file = fs::absolute(entry.path()).make_preferred().string();
        const bool utf16 = IsUtf16Profile(text);
        for (const Key& key : KeysToLookUp(EightBitText(text))) {
            if (IsUnmeasured(name, key)) continue;
            const std::string windows =
                utf16 ? WindowsReaderUtf16(fs::absolute(entry.path()), key) : WindowsReader(file, key);
            const ProfileKey keys[] = {{key.section, key.key}};
            const std::string ours = ProfileFileValues(text, keys).front().value_or(Missing);
            const auto deviation = WineDeviations.find({name, key});
            const std::string& expected = deviation != WineDeviations.end() ? deviation->second : windows;
            EXPECT_EQ(ours, expected) << name << " [" << key.section << "] " << key.key
                                      << " (Wine's reader: \"" << windows << "\")";
        }
    }
    EXPECT_GT(files, 5u) << "the files under tests/data were not found";
}

}  // namespace
}  // namespace korvalen
