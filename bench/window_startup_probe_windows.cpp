// One start of a window under Wine, up to its first paint: the program's
// main window over a program folder, a bare Win32 window of the same size
// and style, or that window with the main window's common controls alone.
// Each control is a window of its own, which paints after the main window:
// the start ends once every window has painted. Prints the microseconds from
// the process's creation to then, and ends at once (nothing is saved).
//
//   window_startup_probe korvalen FOLDER\   |   window_startup_probe bare   |   window_startup_probe controls
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "ui/win32/main_window.h"
#include "ui/win32/text.h"

namespace {

long long MicrosSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return static_cast<long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    return (ticks(now) - ticks(created)) / 10;
}

// After the main window's own paint: the paint of every window of the
// thread that still has to paint, and then the report. Only paint messages
// are taken, so nothing a window leaves for after its paint runs.
[[noreturn]] void ReportOnceAllPainted() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::printf("%lld\n", MicrosSinceProcessStart());
    std::fflush(stdout);
    ExitProcess(0);
}

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Control(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, int x,
             int y, int width, int height, HFONT font) {
    HWND control =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y,
                        width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The main window's common controls alone, in their places, with their items
// and images, and nothing of the program: what any window made of them costs.
void AddControls(HWND window) {
    HFONT font =
        CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    HWND angle =
        Control(window, WC_COMBOBOXW, L"0", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 72, 32, 57, 90, font);
    for (const wchar_t* item : {L"0", L"90", L"180", L"270"}) {
        SendMessageW(angle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    Control(window, WC_BUTTONW, L"Строка..", BS_PUSHBUTTON | WS_TABSTOP, 0, 72, 64, 81, 25, font);
    Control(window, WC_BUTTONW, L"В буфер", BS_PUSHBUTTON | WS_TABSTOP, 0, 72, 96, 81, 25, font);
    HWND slider = Control(window, TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP, 0,
                          5, 140, 150, 30, font);
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(1, 64));
    SendMessageW(slider, TBM_SETTICFREQ, 7, 0);
    HWND remaps = Control(window, WC_COMBOBOXEXW, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 8, 173, 145,
                          205, font);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 38, 0);
    for (int i = 0; i < 38; ++i) {
        HBITMAP image = CreateBitmap(16, 16, 1, 32, nullptr);
        ImageList_AddMasked(images, image, RGB(255, 0, 255));
        DeleteObject(image);
    }
    SendMessageW(remaps, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    for (int i = 0; i < 38; ++i) {
        std::wstring caption = std::to_wstring(i) + L" - цвет";
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = i;
        item.pszText = caption.data();
        item.iImage = item.iSelectedImage = i;
        SendMessageW(remaps, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(remaps, CB_SETCURSEL, 0, 0);
    const wchar_t* modes[] = {L"Быстрая", L"Медленная", L"Любая"};
    for (int i = 0; i < 3; ++i)
        Control(window, WC_BUTTONW, modes[i], BS_AUTORADIOBUTTON, 0, 16, 216 + 16 * i, 113, 17, font);
    HWND panel = Control(window, WC_STATICW, L"", 0, WS_EX_STATICEDGE, 5, 208, 150, 97, font);
    Control(panel, WC_BUTTONW, L"Случайный выбор", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 62, 132, 25, font);
}

int Bare(bool withControls) {
    if (withControls) {
        INITCOMMONCONTROLSEX controls{sizeof controls,
                                      ICC_BAR_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
    WNDCLASSW type{};
    type.lpfnWndProc = BareProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = L"BareWindow";
    RegisterClassW(&type);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT outer{0, 0, korvalen::ui::win32::TForm1::ClientWidth, korvalen::ui::win32::TForm1::ClientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_TOPMOST);
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST, L"BareWindow", L"Bare", style, 200, 150, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, type.hInstance, nullptr);
    if (withControls) AddControls(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    ReportOnceAllPainted();
}

int Korvalen(const std::string& folder) {
    korvalen::ui::win32::WindowEnvironment environment;
    environment.ProgramDir = folder;
    environment.Seed = 1;
    korvalen::ui::win32::TForm1 form(std::move(environment));
    // Shown and painted at once (UpdateWindow), as the bare window is.
    form.Show();
    ReportOnceAllPainted();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = count > 1 ? arguments[1] : L"";
    if (mode == L"bare") return Bare(false);
    if (mode == L"controls") return Bare(true);
    if (mode == L"korvalen" && count > 2) return Korvalen(korvalen::ui::win32::Utf8(arguments[2]));
    std::fputs("usage: window_startup_probe korvalen FOLDER\\ | bare | controls\n", stderr);
    return 2;
}
