/*
 * Splits a command line by hand: TakeArgument strips one argument off the front of the view it is
 * given, and FirstArgument calls it twice on one view to skip the program's name.
 */
#include "platform/first_argument.h"

namespace korvalen::platform {
namespace {

bool Separates(wchar_t c) {
    return static_cast<unsigned long>(c) <= 0x20;
}

// Takes the argument at the front of rest off it.
std::wstring TakeArgument(std::wstring_view& rest) {
    for (;;) {
        while (!rest.empty() && Separates(rest.front())) rest.remove_prefix(1);
        // A leading "" is dropped, so for p "" x the argument is x.
        if (rest.substr(0, 2) != L"\"\"") break;
        rest.remove_prefix(2);
    }
    std::wstring argument;
    while (!rest.empty() && !Separates(rest.front())) {
        if (rest.front() != L'"') {
            argument += rest.front();
            rest.remove_prefix(1);
            continue;
        }
        rest.remove_prefix(1);
        const auto end = rest.find(L'"');
        argument += rest.substr(0, end);
        // With no closing quote, the rest of the line is taken.
        rest.remove_prefix(end == std::wstring_view::npos ? rest.size() : end + 1);
    }
    return argument;
}

}  // namespace

std::wstring FirstArgument(std::wstring_view commandLine) {
    TakeArgument(commandLine);  // the program's own name
    return TakeArgument(commandLine);
}

}  // namespace korvalen::platform
