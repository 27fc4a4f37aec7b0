#include "core/settings.h"

#include "core/cp1251.h"
#include "core/integer_text.h"
#include "core/profile_file.h"

#include <initializer_list>
#include <vector>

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

// Every key of the file with what reading accepts; a key's default is the
// value a fresh state or place holds. The bounds of Left and Top are fixed
// numbers, not the current screen, as stored files expect.
constexpr IntegerKey LeftKey{"Position", "Left", WindowPlace{}.Left, -150, 1270};
constexpr IntegerKey TopKey{"Position", "Top", WindowPlace{}.Top, -20, 1020};
// Made at start-up rather than at compile time: SelectionState holds strings,
// which clang does not construct in a constant expression with this standard
// library.
const SelectionState Fresh{};
const IntegerKey LastModelKey{"Model", "LastModel", Fresh.CurrentModel, 1, 64};
const IntegerKey AngleKey{"Model", "Angle", Fresh.Angle, 0, 359};
const IntegerKey RemapKey{"Model", "Remap", Fresh.RemapChoice, 0, RemapNone};
const IntegerKey SearchModeKey{"SearchMode", "SearchMode", Fresh.SearchMode, SearchFast, SearchAny};
constexpr TextKey TemplateKey{"String", "String"};
// Flags take any integer; non-zero is true.
const IntegerKey AngleEmptyKey{"String", "AngEmpty", Fresh.AngleEmpty ? 1 : 0, INT32_MIN, INT32_MAX};
const IntegerKey RemapEmptyKey{"String", "RemEmpty", Fresh.RemapEmpty ? 1 : 0, INT32_MIN, INT32_MAX};

// The file is split once for all the keys a load reads, and once for all
// the keys a save writes: a key at a time would split it again for each.
class KeyValues {
public:
    KeyValues(std::string_view file, std::initializer_list<ProfileKey> keys)
        : keys_(keys), values_(ProfileFileValues(file, keys_)) {}

    std::int32_t Integer(const IntegerKey& key) const {
        const auto& text = Find(key.Section, key.Key);
        const auto value = text ? ReadInteger(*text) : std::nullopt;
        if (!value || *value < key.Lowest || *value > key.Highest) return key.Default;
        return *value;
    }
    bool Flag(const IntegerKey& key) const { return Integer(key) != 0; }
    std::string Text(const TextKey& key) const {
        return Cp1251ToUtf8(Find(key.Section, key.Key).value_or(std::string()));
    }

private:
    const std::optional<std::string>& Find(std::string_view section, std::string_view key) const {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i].Section == section && keys_[i].Key == key) return values_[i];
        }
        static const std::optional<std::string> none;
        return none;
    }

    std::vector<ProfileKey> keys_;
    std::vector<std::optional<std::string>> values_;
};

ProfileKey Of(const IntegerKey& key) {
    return {key.Section, key.Key};
}
ProfileKey Of(const TextKey& key) {
    return {key.Section, key.Key};
}

class KeyWrites {
public:
    void Add(const IntegerKey& key, std::int32_t value) {
        texts_.push_back(WriteInteger(value));
        keys_.push_back(Of(key));
    }
    void Add(const TextKey& key, std::string_view utf8) {
        texts_.push_back(Utf8ToCp1251(utf8));
        keys_.push_back(Of(key));
    }
    std::string Apply(std::string_view file) const {
        std::vector<ProfileEntry> entries;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            entries.push_back({keys_[i].Section, keys_[i].Key, texts_[i]});
        }
        return SetProfileFileValues(file, entries);
    }

private:
    std::vector<ProfileKey> keys_;
    std::vector<std::string> texts_;
};

}  // namespace

LoadedSettings LoadSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    LoadedSettings loaded;
    if (!fileBytes) {
        state.AngleEmpty = SelectionState{}.AngleEmpty;
        state.RemapEmpty = SelectionState{}.RemapEmpty;
        loaded.State = std::move(state);
        return loaded;
    }
    const KeyValues file(
        *fileBytes, {Of(LeftKey), Of(TopKey), Of(LastModelKey), Of(AngleKey), Of(RemapKey), Of(SearchModeKey),
                     Of(TemplateKey), Of(AngleEmptyKey), Of(RemapEmptyKey)});
    loaded.FileFound = true;
    loaded.Place = {file.Integer(LeftKey), file.Integer(TopKey)};
    state.CurrentModel = file.Integer(LastModelKey);
    state.Angle = file.Integer(AngleKey);
    state.RemapChoice = file.Integer(RemapKey);
    state.SearchMode = file.Integer(SearchModeKey);
    state.Template = file.Text(TemplateKey);
    state.AngleEmpty = file.Flag(AngleEmptyKey);
    state.RemapEmpty = file.Flag(RemapEmptyKey);
    loaded.State = std::move(state);
    return loaded;
}

std::string SaveSettings(std::string_view oldFileBytes, const SelectionState& state,
                         std::optional<WindowPlace> place) {
    KeyWrites writes;
    if (place) {
        writes.Add(LeftKey, place->Left);
        writes.Add(TopKey, place->Top);
    }
    // This order gives a new file the sections in the order users know.
    writes.Add(LastModelKey, state.CurrentModel);
    writes.Add(AngleKey, state.Angle);
    writes.Add(RemapKey, state.RemapChoice);
    writes.Add(SearchModeKey, state.SearchMode);
    writes.Add(TemplateKey, state.Template);
    writes.Add(AngleEmptyKey, state.AngleEmpty ? 1 : 0);
    writes.Add(RemapEmptyKey, state.RemapEmpty ? 1 : 0);
    return writes.Apply(oldFileBytes);
}

SelectionState LoadConsoleSettings(std::optional<std::string_view> fileBytes, SelectionState state) {
    const SelectionState defaults;
    state.Angle = defaults.Angle;
    state.AngleEmpty = defaults.AngleEmpty;
    state.RemapEmpty = defaults.RemapEmpty;
    state.Template = defaults.Template;
    if (!fileBytes) return state;
    const KeyValues file(*fileBytes, {Of(AngleKey), Of(TemplateKey), Of(AngleEmptyKey), Of(RemapEmptyKey)});
    state.Angle = file.Integer(AngleKey);
    state.Template = file.Text(TemplateKey);
    state.AngleEmpty = file.Flag(AngleEmptyKey);
    state.RemapEmpty = file.Flag(RemapEmptyKey);
    return state;
}

}  // namespace korvalen
