#include "core/settings.h"

#include "core/catalogue.h"
#include "core/cp1251.h"
#include "core/integer_text.h"
#include "core/profile_file.h"

#include <array>
#include <variant>
#include <vector>

namespace korvalen {
namespace {

// What one key of the file holds: a member of the place or of the state.
using SettingsMember = std::variant<std::int32_t WindowPlace::*, std::int32_t SelectionState::*,
                                    bool SelectionState::*, std::string SelectionState::*>;

// Who reads a key: the window reads every key, console mode only some, and
// draws the rest at random.
enum KeyReaders { WindowOnly, AlsoConsole };

// One key of the file. Its default is the value a fresh state or place
// holds; an integer outside Lowest..Highest reads as that default.
struct SettingsKey {
    std::string_view Section;
    std::string_view Key;
    SettingsMember Member;
    KeyReaders Readers = WindowOnly;
    std::int32_t Lowest = INT32_MIN;
    std::int32_t Highest = INT32_MAX;
};

// Every key the program reads and writes, in the order a new file gets
// them (the sections in the order users know). The bounds of Left and Top
// are fixed numbers, not the current screen, as stored files expect. Flags
// take any integer; non-zero is true.
constexpr std::array Keys{
    SettingsKey{"Position", "Left", &WindowPlace::Left, WindowOnly, -150, 1270},
    SettingsKey{"Position", "Top", &WindowPlace::Top, WindowOnly, -20, 1020},
    SettingsKey{"Model", "LastModel", &SelectionState::CurrentModel, WindowOnly, 1, ModelCount},
    SettingsKey{"Model", "Angle", &SelectionState::Angle, AlsoConsole, 0, AngleCount - 1},
    SettingsKey{"Model", "Remap", &SelectionState::RemapChoice, WindowOnly, 0, RemapNone},
    SettingsKey{"SearchMode", "SearchMode", &SelectionState::SearchMode, WindowOnly, SearchFast, SearchAny},
    SettingsKey{"String", "String", &SelectionState::Template, AlsoConsole},
    SettingsKey{"String", "AngEmpty", &SelectionState::AngleEmpty, AlsoConsole},
    SettingsKey{"String", "RemEmpty", &SelectionState::RemapEmpty, AlsoConsole},
};

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// clang 14, which builds the fuzz targets, deduces no aggregate's template
// arguments without it.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Made on first use rather than at compile time: SelectionState holds
// strings, which clang does not construct in a constant expression with this
// standard library.
const SelectionState& Fresh() {
    static const SelectionState fresh;
    return fresh;
}

std::int32_t ReadBounded(const SettingsKey& key, const std::optional<std::string>& text,
                         std::int32_t fallback) {
    const auto value = text ? ReadInteger(*text) : std::nullopt;
    if (!value || *value < key.Lowest || *value > key.Highest) return fallback;
    return *value;
}

// The key's member set from its text in the file, or to its default when
// the file has none that reads.
void Read(const SettingsKey& key, const std::optional<std::string>& text, SelectionState& state,
          WindowPlace& place) {
    std::visit(Overloaded{
                   [&](std::int32_t WindowPlace::*member) {
                       place.*member = ReadBounded(key, text, WindowPlace{}.*member);
                   },
                   [&](std::int32_t SelectionState::*member) {
                       state.*member = ReadBounded(key, text, Fresh().*member);
                   },
                   [&](bool SelectionState::*member) {
                       state.*member = ReadBounded(key, text, Fresh().*member ? 1 : 0) != 0;
                   },
                   [&](std::string SelectionState::*member) {
                       state.*member = text ? Cp1251ToUtf8(*text) : Fresh().*member;
                   },
               },
               key.Member);
}

// The key's text as the file holds it, in code page 1251.
std::string Written(const SettingsKey& key, const SelectionState& state, const WindowPlace& place) {
    return std::visit(Overloaded{
                          [&](std::int32_t WindowPlace::*member) { return WriteInteger(place.*member); },
                          [&](std::int32_t SelectionState::*member) { return WriteInteger(state.*member); },
                          [&](bool SelectionState::*member) { return WriteInteger(state.*member ? 1 : 0); },
                          [&](std::string SelectionState::*member) { return Utf8ToCp1251(state.*member); },
                      },
                      key.Member);
}

bool IsPlace(const SettingsKey& key) {
    return std::holds_alternative<std::int32_t WindowPlace::*>(key.Member);
}

// The keys a reader reads, from the file, which is split once for all of
// them (a key at a time would split it again for each), or all at their
// defaults when there is no file.
void ReadKeys(std::optional<std::string_view> file, KeyReaders reader, SelectionState& state,
              WindowPlace& place) {
    std::vector<const SettingsKey*> chosen;
    std::vector<ProfileKey> names;
    for (const SettingsKey& key : Keys) {
        if (reader == AlsoConsole && key.Readers != AlsoConsole) continue;
        chosen.push_back(&key);
        names.push_back({key.Section, key.Key});
    }
    std::vector<std::optional<std::string>> values(chosen.size());
    if (file) values = ProfileFileValues(*file, names);
    for (std::size_t i = 0; i < chosen.size(); ++i) Read(*chosen[i], values[i], state, place);
}

}  // namespace

LoadedSettings LoadSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    LoadedSettings loaded;
    if (!fileBytes) {
        state.AngleEmpty = Fresh().AngleEmpty;
        state.RemapEmpty = Fresh().RemapEmpty;
        loaded.State = std::move(state);
        return loaded;
    }
    loaded.FileFound = true;
    ReadKeys(fileBytes, WindowOnly, state, loaded.Place);
    loaded.State = std::move(state);
    return loaded;
}

std::string SaveSettings(std::string_view oldFileBytes, const SelectionState& state,
                         std::optional<WindowPlace> place) {
    std::vector<const SettingsKey*> chosen;
    std::vector<std::string> texts;
    for (const SettingsKey& key : Keys) {
        if (!place && IsPlace(key)) continue;
        chosen.push_back(&key);
        texts.push_back(Written(key, state, place.value_or(WindowPlace{})));
    }
    std::vector<ProfileEntry> entries;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        entries.push_back({chosen[i]->Section, chosen[i]->Key, texts[i]});
    return SetProfileFileValues(oldFileBytes, entries);
}

SelectionState LoadConsoleSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    WindowPlace unread;
    ReadKeys(fileBytes, AlsoConsole, state, unread);
    return state;
}

}  // namespace korvalen
