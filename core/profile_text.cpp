#include "core/profile_text.h"

#include <algorithm>
#include <vector>

namespace korvalen {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(Blanks);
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

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto end = std::min(text.find_first_of("\r\n", begin), text.size());
        std::size_t next = end;
        if (next < text.size()) {
            next += text.compare(next, 2, "\r\n") == 0 ? 2u : 1u;
        }
        lines.push_back(Classify(text, begin, end, next));
        begin = next;
    }
    return lines;
}

// Where a key lives, or would go, in the first section of the name.
struct KeyPlace {
    const Line* section = nullptr;
    const Line* key = nullptr;       // the first line of that key
    const Line* lastEntry = nullptr; // the section's last key line, or the section line
};

KeyPlace FindKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (const Line& line : lines) {
        if (line.kind == LineKind::Section) {
            if (place.section) break;
            if (SameName(line.name, section)) place.section = place.lastEntry = &line;
        } else if (place.section && line.kind == LineKind::Key) {
            place.lastEntry = &line;
            if (!place.key && SameName(line.name, key)) place.key = &line;
        }
    }
    return place;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    const auto lines = SplitLines(text);
    const KeyPlace place = FindKey(lines, Trim(section), Trim(key));
    if (!place.key) return std::nullopt;
    return std::string(Unquote(place.key->value).substr(0, ProfileValueLimit));
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    std::string cleanValue(value);
    for (char& c : cleanValue) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const auto lines = SplitLines(text);
    const KeyPlace place = FindKey(lines, Trim(section), Trim(key));

    std::string result;
    result.reserve(text.size() + section.size() + key.size() + cleanValue.size() + 8);
    const auto keyLine = [&](std::string_view spelling) {
        return std::string(spelling) + "=" + cleanValue;
    };

    if (place.key) {
        result.append(text.substr(0, place.key->begin));
        result += keyLine(place.key->name);
        result.append(text.substr(place.key->end));
        return result;
    }
    if (place.section) {
        const Line& after = *place.lastEntry;
        result.append(text.substr(0, after.next));
        if (after.next == after.end) result += "\r\n";  // the file's last line had no break
        result += keyLine(Trim(key)) + "\r\n";
        result.append(text.substr(after.next));
        return result;
    }
    result.append(text);
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') result += "\r\n";
    result += "[";
    result += Trim(section);
    result += "]\r\n";
    result += keyLine(Trim(key)) + "\r\n";
    return result;
}

}  // namespace korvalen
