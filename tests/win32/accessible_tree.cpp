// Reads a window of the running korvalen.exe as a screen reader does,
// through MSAA (AccessibleObjectFromWindow, WinEvents), and prints it as
// UTF-8 lines: role | name | description | value.
//
//   accessible_tree tree main|dialog
//       the window's own elements (children of its client object that are no
//       window), then each child window shown, in the order Windows keeps
//       them.
//   accessible_tree events main UNTIL
//       prints "ready", then each name, description or value change of the
//       program's objects as event | role | name | description | value,
//       until a line containing UNTIL has been printed (exit 0) or 30 s have
//       passed (exit 1).

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first call passes no buffer and returns the byte count; the second call fills a string of
// that size. Empty text returns early and makes neither call.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

// One line: every run of blanks, line ends included, as one blank.
std::string OneLine(const std::wstring& text) {
    // Blank is set only once output has begun, and a space is written only before the next
    // non-blank. So leading and trailing runs vanish, and "  a \r\n b " gives "a b". UTF-8
    // multibyte sequences contain no byte that equals these four characters.
    std::string out;
    bool blank = false;
    for (char c : Utf8(text)) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Takes ownership of the BSTR and frees it; a null BSTR gives empty text.
std::wstring Taken(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

// Asks the object about the child id given (CHILDID_SELF for the object itself). A property whose
// call fails leaves its BSTR null and prints as empty. Role text is looked up only for a numeric
// role.
std::string Row(IAccessible& object, LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    BSTR name = nullptr, description = nullptr, value = nullptr;
    object.get_accName(child, &name);
    object.get_accDescription(child, &description);
    object.get_accValue(child, &value);
    VARIANT role;
    VariantInit(&role);
    wchar_t roleText[100] = L"";
    if (object.get_accRole(child, &role) == S_OK && role.vt == VT_I4)
        GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 100);
    std::string line = OneLine(roleText) + " | " + OneLine(Taken(name)) + " | " +
                       OneLine(Taken(description)) + " | " + OneLine(Taken(value));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so a process reading the pipe sees "ready" and each event as soon as it is
    // printed.
    std::fflush(stdout);
}

HWND FindProgramWindow(const char* which) {
    // Polls 300 times, 100 ms apart (about 30 s), so the program may still be starting. Any
    // argument other than "dialog" looks for the main window class.
    for (int tries = 0; tries < 300; ++tries) {
        HWND window = std::strcmp(which, "dialog") == 0
                          ? FindWindowW(L"#32770", L"\u0421\u0442\u0440\u043e\u043a\u0430")
                          : FindWindowW(L"KorvalenTForm1", nullptr);
        if (window) return window;
        Sleep(100);
    }
    return nullptr;
}

// Returns an object the caller must Release, or null after printing the HRESULT.
IAccessible* ClientObject(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT result = AccessibleObjectFromWindow(
        window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(result)) {
        std::fprintf(stderr, "AccessibleObjectFromWindow: 0x%08lx\n", static_cast<unsigned long>(result));
        return nullptr;
    }
    return object;
}

int Tree(HWND window) {
    IAccessible* client = ClientObject(window);
    if (!client) {
        std::fputs("no accessible object for the window\n", stderr);
        return 1;
    }
    LONG count = 0;
    client->get_accChildCount(&count);
    // A count of 0 gives an empty vector and skips AccessibleChildren, so got stays 0.
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG got = 0;
    if (count > 0) AccessibleChildren(client, 0, count, children.data(), &got);
    for (LONG i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        // Wine's object gives its child windows as numbers that it knows
        // nothing of; they come below as windows.
        VARIANT role;
        VariantInit(&role);
        if (child.vt == VT_I4 && client->get_accRole(child, &role) == S_OK) Print(Row(*client, child.lVal));
        // VariantClear also releases children that came back as VT_DISPATCH; those are never
        // printed here.
        VariantClear(&child);
    }
    client->Release();
    std::vector<HWND> shown;
    // EnumChildWindows walks every descendant, not only direct children; hidden windows are
    // skipped. Each visible one prints its own object's row with its class name.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    for (HWND child : shown) {
        wchar_t windowClass[64] = L"";
        GetClassNameW(child, windowClass, 64);
        if (IAccessible* object = ClientObject(child)) {
            Print(Row(*object, CHILDID_SELF) + " [" + Utf8(windowClass) + "]");
            object->Release();
        }
    }
    return 0;
}

// Kept global because the WinEvent callback has no parameter to carry them from Events.
const char* until = "";
bool seen = false;

// Called on this thread while Events dispatches messages, since the hook is out of context. The
// event's window, object and child ids are turned back into an object and child id to print its
// row.
void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* source = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                         &source, &id)) ||
        !source)
        return;
    const char* kind = event == EVENT_OBJECT_NAMECHANGE          ? "name"
                       : event == EVENT_OBJECT_DESCRIPTIONCHANGE ? "description"
                                                                 : "value";
    const std::string line =
        std::string(kind) + " | " + Row(*source, id.vt == VT_I4 ? id.lVal : CHILDID_SELF);
    source->Release();
    Print(line);
    if (line.find(until) != std::string::npos) seen = true;
}

int Events(HWND window, const char* untilText) {
    until = untilText;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The hook takes the three events from NAMECHANGE to VALUECHANGE, from every thread of the
    // program's process only.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &Heard,
                                         process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return 1;
    // Printed only once the hook is in place, so a driver that waits for it loses no change made
    // afterwards.
    Print("ready");
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!seen && GetTickCount64() < deadline) {
        // Waits up to 100 ms for input, then pumps messages; the out-of-context callbacks arrive
        // through that dispatch, and the wait lets the deadline be checked.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return seen ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // "events" needs its UNTIL argument; "tree" needs only the window name.
    if (argc < 3 || (std::strcmp(argv[1], "events") == 0 && argc < 4)) {
        std::fputs("usage: accessible_tree tree main|dialog | events main UNTIL\n", stderr);
        return 2;
    }
    // The oleacc calls below need COM initialised on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindProgramWindow(argv[2]);
    if (!window) {
        std::fputs("no window\n", stderr);
        return 1;
    }
    const int result = std::strcmp(argv[1], "tree") == 0 ? Tree(window) : Events(window, argv[3]);
    CoUninitialize();
    return result;
}
