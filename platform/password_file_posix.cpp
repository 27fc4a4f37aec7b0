/*
 * Scans colon-separated account texts line by line: ForEachAccountLine cuts each line into at most
 * seven fields and hands them to a callback, which ends the scan by returning true, and IsNumber
 * matches a field against an id exactly. HomeInPasswordText stops at the user's first line;
 * GroupIsTheUsersAlone reads the whole password text, then the group text up to the group's first
 * line.
 */
#include "platform/password_file.h"

#include <charconv>

namespace korvalen::platform {
namespace {

// Calls take(fields, count) for each line of a colon-separated account file
// (the password or the group file), with up to seven of its fields, until
// take returns true.
template <typename Take>
void ForEachAccountLine(std::string_view text, Take take) {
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
        // count is the number of colons seen, at most 7, so "a:b:c" gives 2 and fields[count] is
        // the last field filled.
        if (take(fields, count)) return;
    }
}

bool IsNumber(std::string_view text, unsigned long long expected) {
    unsigned long long value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty field, trailing characters or an out-of-range value fail, and from_chars takes no
    // sign or leading blank, so "+5" and " 5" never match.
    return !text.empty() && error == std::errc() && next == text.data() + text.size() && value == expected;
}

}  // namespace

std::optional<std::string> HomeInPasswordText(std::string_view text, uid_t uid) {
    std::optional<std::string> home;
    ForEachAccountLine(text, [&](const std::string_view* fields, std::size_t count) {
        if (count < 5 || !IsNumber(fields[2], uid)) return false;  // fewer than the six fields up to the home
        // A home not starting with '/' still ends the scan, so a later line for the same uid is
        // never used.
        if (!fields[5].empty() && fields[5].front() == '/') home = std::string(fields[5]);
        return true;
    });
    return home;
}

bool GroupIsTheUsersAlone(std::string_view passwords, std::string_view groups, uid_t uid, gid_t gid) {
    std::optional<std::string_view> name;
    bool shared = false;
    ForEachAccountLine(passwords, [&](const std::string_view* fields, std::size_t count) {
        if (count < 3) return false;
        const bool user = IsNumber(fields[2], uid);
        // Only the first line with the uid names the user; later lines with it never count as
        // other accounts.
        if (user && !name) name = fields[0];
        // Another account whose primary group it is may write there too.
        if (!user && IsNumber(fields[3], gid)) shared = true;
        return false;
    });
    // With no line for the user there is no name to compare members with, so the group is not
    // taken as the user's alone.
    if (shared || !name) return false;
    bool known = false;
    ForEachAccountLine(groups, [&](const std::string_view* fields, std::size_t count) {
        if (count < 3 || !IsNumber(fields[2], gid)) return false;
        known = true;
        std::string_view members = fields[3];
        while (!members.empty()) {
            const auto comma = members.find(',');
            // Any member spelt other than the user's name makes the group shared; an empty list
            // names no one.
            if (members.substr(0, comma) != *name) shared = true;
            members = comma == std::string_view::npos ? std::string_view() : members.substr(comma + 1);
        }
        return true;
    });
    return known && !shared;
}

}  // namespace korvalen::platform
