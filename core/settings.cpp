#include "core/settings.h"

#include "core/cp1251.h"
#include "core/integer_text.h"
#include "core/profile_text.h"

namespace korvalen {
namespace {

struct IntegerKey {
    std::string_view Section;
    std::string_view Key;
    std::int32_t Default;
    std::int32_t Lowest;  // values outside Lowest..Highest read as Default
    std::int32_t Highest;
};

struct TextKey {
    std::string_view Section;
    std::string_view Key;
};

// Every key of the file with what reading accepts. The bounds of Left and Top
// are fixed numbers, not the current screen, as stored files expect.
constexpr IntegerKey LeftKey{"Position", "Left", 0, -150, 1270};
constexpr IntegerKey TopKey{"Position", "Top", 600, -20, 1020};
constexpr IntegerKey LastModelKey{"Model", "LastModel", 1, 1, 64};
constexpr IntegerKey AngleKey{"Model", "Angle", 0, 0, 359};
constexpr IntegerKey RemapKey{"Model", "Remap", 0, 0, RemapNone};
constexpr IntegerKey SearchModeKey{"SearchMode", "SearchMode", SearchFast, SearchFast, SearchAny};
constexpr TextKey TemplateKey{"String", "String"};
// Flags take any integer; non-zero is true.
constexpr IntegerKey AngleEmptyKey{"String", "AngEmpty", 0, INT32_MIN, INT32_MAX};
constexpr IntegerKey RemapEmptyKey{"String", "RemEmpty", 0, INT32_MIN, INT32_MAX};

std::int32_t Read(std::string_view file, const IntegerKey& key) {
    const auto text = ProfileValue(file, key.Section, key.Key);
    const auto value = text ? ReadInteger(*text) : std::nullopt;
    if (!value || *value < key.Lowest || *value > key.Highest) return key.Default;
    return *value;
}

bool ReadFlag(std::string_view file, const IntegerKey& key) { return Read(file, key) != 0; }

std::string Read(std::string_view file, const TextKey& key) {
    return Cp1251ToUtf8(ProfileValue(file, key.Section, key.Key).value_or(std::string()));
}

void Write(std::string& file, const IntegerKey& key, std::int32_t value) {
    file = SetProfileValue(file, key.Section, key.Key, WriteInteger(value));
}

void Write(std::string& file, const TextKey& key, std::string_view utf8) {
    file = SetProfileValue(file, key.Section, key.Key, Utf8ToCp1251(utf8));
}

}  // namespace

std::string SettingsPath(std::string_view programDir) {
    std::string path(programDir);
    path += SettingsFileName;
    return path;
}

LoadedSettings LoadSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    LoadedSettings loaded;
    if (!fileBytes) {
        state.AngleEmpty = false;
        state.RemapEmpty = false;
        loaded.State = std::move(state);
        return loaded;
    }
    const std::string_view file = *fileBytes;
    loaded.FileFound = true;
    loaded.Place = {Read(file, LeftKey), Read(file, TopKey)};
    state.CurrentModel = Read(file, LastModelKey);
    state.Angle = Read(file, AngleKey);
    state.RemapChoice = Read(file, RemapKey);
    state.SearchMode = Read(file, SearchModeKey);
    state.Template = Read(file, TemplateKey);
    state.AngleEmpty = ReadFlag(file, AngleEmptyKey);
    state.RemapEmpty = ReadFlag(file, RemapEmptyKey);
    loaded.State = std::move(state);
    return loaded;
}

std::string SaveSettings(std::string_view oldFileBytes, const SelectionState& state,
                         std::optional<WindowPlace> place) {
    std::string file(oldFileBytes);
    if (place) {
        Write(file, LeftKey, place->Left);
        Write(file, TopKey, place->Top);
    }
    // This order gives a new file the sections in the order users know.
    Write(file, LastModelKey, state.CurrentModel);
    Write(file, AngleKey, state.Angle);
    Write(file, RemapKey, state.RemapChoice);
    Write(file, SearchModeKey, state.SearchMode);
    Write(file, TemplateKey, state.Template);
    Write(file, AngleEmptyKey, state.AngleEmpty ? 1 : 0);
    Write(file, RemapEmptyKey, state.RemapEmpty ? 1 : 0);
    return file;
}

SelectionState LoadConsoleSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    state.Angle = AngleKey.Default;
    state.AngleEmpty = false;
    state.RemapEmpty = false;
    state.Template.clear();
    if (!fileBytes) return state;
    state.Angle = Read(*fileBytes, AngleKey);
    state.Template = Read(*fileBytes, TemplateKey);
    state.AngleEmpty = ReadFlag(*fileBytes, AngleEmptyKey);
    state.RemapEmpty = ReadFlag(*fileBytes, RemapEmptyKey);
    return state;
}

}  // namespace korvalen
