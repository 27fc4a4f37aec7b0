#include "core/profile_text.h"

#include <algorithm>

namespace korvalen {
namespace {

// Windows' reader skips vertical tabs as it skips blanks and tabs.
constexpr std::string_view FileBlanks = " \t\v";
// Of the names a program passes in, Windows drops blanks only.
constexpr std::string_view NameBlanks = " ";

std::string_view Trim(std::string_view text, std::string_view blanks = FileBlanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

enum class LineKind { Blank, Comment, Section, Key };

struct Line {
    std::size_t begin = 0;  // first byte of the line
    std::size_t end = 0;    // first byte of its terminator
    std::size_t next = 0;   // first byte of the following line
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed, quotes kept
};

Line Classify(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
    Line line{begin, end, next, LineKind::Blank, {}, {}};
    const std::string_view content = Trim(text.substr(begin, end - begin));
    if (content.empty()) return line;
    if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        line.kind = LineKind::Section;
        const std::string_view inside = content.substr(1);
        line.name = Trim(inside.substr(0, inside.find(']')));
    } else {
        line.kind = LineKind::Key;
        const auto equals = content.find('=');
        line.name = Trim(content.substr(0, equals));
        if (equals != std::string_view::npos) line.value = Trim(content.substr(equals + 1));
    }
    return line;
}

// Where a key lives, or would go, in the first section of its name.
struct KeyPlace {
    KeyPlace(std::string_view askedSection, std::string_view askedKey)
        : section(Trim(askedSection, NameBlanks)), key(Trim(askedKey, NameBlanks)) {}

    std::string_view section;  // as asked for, blanks dropped
    std::string_view key;
    enum { Before, Inside, After } state = Before;
    std::optional<Line> sectionLine;
    std::optional<Line> keyLine;    // the first line of that key
    std::optional<Line> lastEntry;  // the section's last key line, or the section line
};

// One pass over the lines, none of them kept: a file of millions of lines
// costs its length in time and nothing in memory.
void FindKeys(std::string_view text, std::vector<KeyPlace>& places) {
    std::size_t begin = 0;
    std::size_t open = places.size();  // places not yet past their section
    while (begin < text.size() && open > 0) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2u : 1u;
        const Line line = Classify(text, begin, end, next);
        begin = next;
        if (line.kind == LineKind::Section) {
            for (KeyPlace& place : places) {
                if (place.state == KeyPlace::Inside) {
                    place.state = KeyPlace::After;
                    --open;
                } else if (place.state == KeyPlace::Before && SameName(line.name, place.section)) {
                    place.state = KeyPlace::Inside;
                    place.sectionLine = place.lastEntry = line;
                }
            }
        } else if (line.kind == LineKind::Key) {
            for (KeyPlace& place : places) {
                if (place.state != KeyPlace::Inside) continue;
                place.lastEntry = line;
                if (!place.keyLine && SameName(line.name, place.key)) place.keyLine = line;
            }
        }
    }
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool EndsLine(const std::string& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

std::vector<std::optional<std::string>> ProfileValues(std::string_view text,
                                                      std::span<const ProfileKey> keys) {
    std::vector<KeyPlace> places;
    places.reserve(keys.size());
    for (const ProfileKey& key : keys) {
        places.emplace_back(key.Section, key.Key);
    }
    FindKeys(text, places);
    std::vector<std::optional<std::string>> values;
    values.reserve(places.size());
    for (const KeyPlace& place : places) {
        if (place.keyLine) {
            values.emplace_back(Unquote(place.keyLine->value).substr(0, ProfileValueLimit));
        } else {
            values.emplace_back();
        }
    }
    return values;
}

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    const ProfileKey keys[] = {{section, key}};
    return std::move(ProfileValues(text, keys).front());
}

std::string SetProfileValues(std::string_view text, std::span<const ProfileEntry> entries) {
    // A key given twice is written once, with its last value, where the first
    // write would have put it.
    struct Write {
        std::string_view section, key;
        std::string line;  // key=value without its break
        std::size_t place = 0;
    };
    std::vector<Write> writes;
    std::vector<KeyPlace> places;
    for (const ProfileEntry& entry : entries) {
        const std::string_view section = Trim(entry.Section, NameBlanks);
        const std::string_view key = Trim(entry.Key, NameBlanks);
        std::string value(entry.Value);
        std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        const auto same = std::find_if(writes.begin(), writes.end(), [&](const Write& w) {
            return SameName(w.section, section) && SameName(w.key, key);
        });
        if (same != writes.end()) {
            same->line = std::string(same->key) + "=" + value;
            continue;
        }
        writes.push_back({section, key, std::string(key) + "=" + value, places.size()});
        places.emplace_back(section, key);
    }
    FindKeys(text, places);

    // Edits of the old text, applied in the order of their place in it.
    struct Edit {
        std::size_t from, to;  // the old bytes replaced; equal for an insertion
        std::string bytes;
    };
    std::vector<Edit> edits;
    std::vector<std::string_view> newSections;
    std::vector<std::string> newSectionLines;
    for (Write& write : writes) {
        const KeyPlace& place = places[write.place];
        if (place.keyLine) {
            // The file's own spelling of the key stays.
            std::string bytes = std::string(place.keyLine->name) + write.line.substr(write.key.size());
            if (place.keyLine->next == place.keyLine->end) bytes += "\r\n";
            edits.push_back({place.keyLine->begin, place.keyLine->end, std::move(bytes)});
        } else if (place.sectionLine) {
            const std::size_t at = place.lastEntry->next;
            edits.push_back({at, at, write.line + "\r\n"});
        } else {
            std::size_t i = 0;
            while (i < newSections.size() && !SameName(newSections[i], write.section)) ++i;
            if (i == newSections.size()) {
                newSections.push_back(write.section);
                // Appended piece by piece: "[" + std::string trips GCC 12's
                // -Wrestrict at -O3 with a false alarm.
                std::string line = "[";
                line += write.section;
                line += "]\r\n";
                newSectionLines.push_back(std::move(line));
            }
            newSectionLines[i] += write.line + "\r\n";
        }
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.from < b.from; });

    std::string result;
    std::size_t reserve = text.size();
    for (const Edit& edit : edits) reserve += edit.bytes.size() + 2;
    for (const std::string& lines : newSectionLines) reserve += lines.size() + 2;
    result.reserve(reserve);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        result.append(text.substr(copied, edit.from - copied));
        // Only at the end of the text can the line before lack its break.
        if (edit.from == edit.to && edit.from == text.size() && !result.empty() && !EndsLine(result)) {
            result += "\r\n";
        }
        result += edit.bytes;
        copied = edit.to;
    }
    result.append(text.substr(copied));
    for (const std::string& lines : newSectionLines) {
        if (!result.empty() && !EndsLine(result)) result += "\r\n";
        result += lines;
    }
    return result;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const ProfileEntry entries[] = {{section, key, value}};
    return SetProfileValues(text, entries);
}

}  // namespace korvalen
