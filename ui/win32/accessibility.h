#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace korvalen::ui::win32 {

// What a screen reader is told of a window beyond what Windows' own object
// for it says (MSAA: the standard object, asked for with WM_GETOBJECT); an
// empty function leaves that text to Windows. Nothing a seeing user sees
// changes, and oleacc.dll is loaded only once an assistive tool asks.
struct AccessibleTexts {
    std::function<std::wstring()> Name;
    std::function<std::wstring()> Description;
    std::function<std::wstring()> Value;
};

// Something drawn on a window's own surface that a screen reader should
// find: one element more among the window's children, after them.
struct AccessibleElement {
    std::function<std::wstring()> Name;
    std::function<std::wstring()> Description;
    std::function<RECT()> Place;  // in the window's client coordinates
    long Role = 0;                // ROLE_SYSTEM_...
};

// From now on the window's accessible object answers with these texts, for
// as long as the window lives.
void NameAccessible(HWND window, AccessibleTexts texts);
// The same, and the elements among the window's children.
void NameAccessible(HWND window, AccessibleTexts texts, std::vector<AccessibleElement> elements);

// Tells the tools listening that the name of the window's element (by its
// place in the list given), and the window's value, may have changed
// (EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE).
void AnnounceElementName(HWND window, std::size_t element);
void AnnounceValue(HWND window);

}  // namespace korvalen::ui::win32
