#include "core/profile_text.h"

#include <algorithm>
#include <iterator>

namespace korvalen {
namespace {

// The rules below are the same for 8-bit text and for UTF-16: every
// character they look at is ASCII, which is one code unit in either.
template <typename Char>
using View = std::basic_string_view<Char>;
template <typename Char>
using Text = std::basic_string<Char>;

// The ASCII text in the code units of Char.
template <typename Char>
Text<Char> Ascii(std::string_view ascii) {
    return Text<Char>(ascii.begin(), ascii.end());
}

template <typename Char>
constexpr Char FileBlankUnits[] = {' ', '\t', '\v'};
template <typename Char>
constexpr Char NameBlankUnits[] = {' '};
// Windows' reader skips vertical tabs as it skips blanks and tabs.
template <typename Char>
constexpr View<Char> FileBlanks{FileBlankUnits<Char>, std::size(FileBlankUnits<Char>)};
// Of the names a program passes in, Windows drops blanks only.
template <typename Char>
constexpr View<Char> NameBlanks{NameBlankUnits<Char>, std::size(NameBlankUnits<Char>)};

template <typename Char>
View<Char> Trim(View<Char> text, View<Char> blanks = FileBlanks<Char>) {
    const auto first = text.find_first_not_of(blanks);
    if (first == View<Char>::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

template <typename Char>
Char LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
bool SameName(View<Char> a, View<Char> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

enum class LineKind { Blank, Comment, Section, Key };

template <typename Char>
struct Line {
    std::size_t begin = 0;  // first unit of the line
    std::size_t end = 0;    // first unit of its terminator
    std::size_t next = 0;   // first unit of the following line
    LineKind kind = LineKind::Blank;
    View<Char> name;   // section or key name, trimmed
    View<Char> value;  // key value, trimmed, quotes kept
};

template <typename Char>
Line<Char> Classify(View<Char> text, std::size_t begin, std::size_t end, std::size_t next) {
    Line<Char> line{begin, end, next, LineKind::Blank, {}, {}};
    const View<Char> content = Trim(text.substr(begin, end - begin));
    if (content.empty()) return line;
    if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        line.kind = LineKind::Section;
        const View<Char> inside = content.substr(1);
        line.name = Trim(inside.substr(0, inside.find(Char{']'})));
    } else {
        line.kind = LineKind::Key;
        const auto equals = content.find(Char{'='});
        line.name = Trim(content.substr(0, equals));
        if (equals != View<Char>::npos) line.value = Trim(content.substr(equals + 1));
    }
    return line;
}

// Where a key lives, or would go, in the first section of its name.
template <typename Char>
struct KeyPlace {
    KeyPlace(View<Char> askedSection, View<Char> askedKey)
        : section(Trim(askedSection, NameBlanks<Char>)), key(Trim(askedKey, NameBlanks<Char>)) {}

    View<Char> section;  // as asked for, blanks dropped
    View<Char> key;
    enum { Before, Inside, After } state = Before;
    std::optional<Line<Char>> sectionLine;
    std::optional<Line<Char>> keyLine;    // the first line of that key
    std::optional<Line<Char>> lastEntry;  // the section's last key line, or the section line
};

// One pass over the lines, none of them kept: a file of millions of lines
// costs its length in time and nothing in memory.
template <typename Char>
void FindKeys(View<Char> text, std::vector<KeyPlace<Char>>& places) {
    std::size_t begin = 0;
    std::size_t open = places.size();  // places not yet past their section
    while (begin < text.size() && open > 0) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::size_t next = end;
        if (next < text.size()) {
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2u : 1u;
        }
        const Line<Char> line = Classify(text, begin, end, next);
        begin = next;
        if (line.kind == LineKind::Section) {
            for (KeyPlace<Char>& place : places) {
                if (place.state == KeyPlace<Char>::Inside) {
                    place.state = KeyPlace<Char>::After;
                    --open;
                } else if (place.state == KeyPlace<Char>::Before && SameName(line.name, place.section)) {
                    place.state = KeyPlace<Char>::Inside;
                    place.sectionLine = place.lastEntry = line;
                }
            }
        } else if (line.kind == LineKind::Key) {
            for (KeyPlace<Char>& place : places) {
                if (place.state != KeyPlace<Char>::Inside) continue;
                place.lastEntry = line;
                if (!place.keyLine && SameName(line.name, place.key)) place.keyLine = line;
            }
        }
    }
}

template <typename Char>
View<Char> Unquote(View<Char> value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

template <typename Char>
bool EndsLine(const Text<Char>& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

template <typename Char>
std::vector<std::optional<Text<Char>>> Values(View<Char> text, std::span<const BasicProfileKey<Char>> keys) {
    std::vector<KeyPlace<Char>> places;
    places.reserve(keys.size());
    for (const BasicProfileKey<Char>& key : keys) {
        places.emplace_back(key.Section, key.Key);
    }
    FindKeys(text, places);
    std::vector<std::optional<Text<Char>>> values;
    values.reserve(places.size());
    for (const KeyPlace<Char>& place : places) {
        if (place.keyLine) {
            // The quotes go first: a caller sees the C string of what is left.
            const View<Char> value = Unquote(place.keyLine->value);
            values.emplace_back(value.substr(0, std::min(value.find(Char{0}), ProfileValueLimit)));
        } else {
            values.emplace_back();
        }
    }
    return values;
}

// One key to write: key=value without its break, at the place the file's
// search for it found.
template <typename Char>
struct Write {
    View<Char> section, key;
    Text<Char> line;
    std::size_t place = 0;
};

// A key given twice is written once, with its last value, where the first
// write would have put it.
template <typename Char>
std::vector<Write<Char>> Writes(std::span<const BasicProfileEntry<Char>> entries,
                                std::vector<KeyPlace<Char>>& places) {
    std::vector<Write<Char>> writes;
    for (const BasicProfileEntry<Char>& entry : entries) {
        const View<Char> section = Trim(entry.Section, NameBlanks<Char>);
        const View<Char> key = Trim(entry.Key, NameBlanks<Char>);
        Text<Char> value(entry.Value);
        std::replace_if(
            value.begin(), value.end(), [](Char c) { return c == '\r' || c == '\n'; }, Char{' '});
        const auto same = std::find_if(writes.begin(), writes.end(), [&](const Write<Char>& w) {
            return SameName(w.section, section) && SameName(w.key, key);
        });
        if (same != writes.end()) {
            same->line = Text<Char>(same->key) + Char{'='} + value;
            continue;
        }
        writes.push_back({section, key, Text<Char>(key) + Char{'='} + value, places.size()});
        places.emplace_back(section, key);
    }
    return writes;
}

// An edit of the old text: the old units from..to replaced (equal for an
// insertion).
template <typename Char>
struct Edit {
    std::size_t from, to;
    Text<Char> units;
};

// The edits of the old text, in the order of their place in it, and the
// lines of the sections it lacks.
template <typename Char>
struct EditPlan {
    std::vector<Edit<Char>> edits;
    std::vector<Text<Char>> newSectionLines;
};

template <typename Char>
EditPlan<Char> PlanEdits(const std::vector<Write<Char>>& writes, const std::vector<KeyPlace<Char>>& places) {
    const Text<Char> lineBreak = Ascii<Char>("\r\n");
    EditPlan<Char> plan;
    std::vector<View<Char>> newSections;
    for (const Write<Char>& write : writes) {
        const KeyPlace<Char>& place = places[write.place];
        if (place.keyLine) {
            // The file's own spelling of the key stays.
            Text<Char> units = Text<Char>(place.keyLine->name) + write.line.substr(write.key.size());
            if (place.keyLine->next == place.keyLine->end) units += lineBreak;
            plan.edits.push_back({place.keyLine->begin, place.keyLine->end, std::move(units)});
        } else if (place.sectionLine) {
            const std::size_t at = place.lastEntry->next;
            plan.edits.push_back({at, at, write.line + lineBreak});
        } else {
            std::size_t i = 0;
            while (i < newSections.size() && !SameName(newSections[i], write.section)) ++i;
            if (i == newSections.size()) {
                newSections.push_back(write.section);
                // Appended piece by piece: "[" + std::string trips GCC 12's
                // -Wrestrict at -O3 with a false alarm.
                Text<Char> line = Ascii<Char>("[");
                line += write.section;
                line += Char{']'};
                line += lineBreak;
                plan.newSectionLines.push_back(std::move(line));
            }
            plan.newSectionLines[i] += write.line + lineBreak;
        }
    }
    std::stable_sort(plan.edits.begin(), plan.edits.end(),
                     [](const Edit<Char>& a, const Edit<Char>& b) { return a.from < b.from; });
    return plan;
}

template <typename Char>
Text<Char> ApplyEdits(View<Char> text, const EditPlan<Char>& plan) {
    const Text<Char> lineBreak = Ascii<Char>("\r\n");
    Text<Char> result;
    std::size_t reserve = text.size();
    for (const Edit<Char>& edit : plan.edits) reserve += edit.units.size() + 2;
    for (const Text<Char>& lines : plan.newSectionLines) reserve += lines.size() + 2;
    result.reserve(reserve);
    std::size_t copied = 0;
    for (const Edit<Char>& edit : plan.edits) {
        result.append(text.substr(copied, edit.from - copied));
        // Only at the end of the text can the line before lack its break.
        if (edit.from == edit.to && edit.from == text.size() && !result.empty() && !EndsLine(result)) {
            result += lineBreak;
        }
        result += edit.units;
        copied = edit.to;
    }
    result.append(text.substr(copied));
    for (const Text<Char>& lines : plan.newSectionLines) {
        if (!result.empty() && !EndsLine(result)) result += lineBreak;
        result += lines;
    }
    return result;
}

template <typename Char>
Text<Char> SetValues(View<Char> text, std::span<const BasicProfileEntry<Char>> entries) {
    std::vector<KeyPlace<Char>> places;
    const std::vector<Write<Char>> writes = Writes(entries, places);
    FindKeys(text, places);
    return ApplyEdits(text, PlanEdits(writes, places));
}

}  // namespace

std::vector<std::optional<std::string>> ProfileValues(std::string_view text,
                                                      std::span<const ProfileKey> keys) {
    return Values(text, keys);
}

std::vector<std::optional<std::u16string>> ProfileValues(std::u16string_view text,
                                                         std::span<const ProfileKey16> keys) {
    return Values(text, keys);
}

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    const ProfileKey keys[] = {{section, key}};
    return std::move(ProfileValues(text, keys).front());
}

std::string SetProfileValues(std::string_view text, std::span<const ProfileEntry> entries) {
    return SetValues(text, entries);
}

std::u16string SetProfileValues(std::u16string_view text, std::span<const ProfileEntry16> entries) {
    return SetValues(text, entries);
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const ProfileEntry entries[] = {{section, key, value}};
    return SetProfileValues(text, entries);
}

}  // namespace korvalen
