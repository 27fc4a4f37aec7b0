// One start of a window under Wine, up to its first paint: the program's
// main window over a program folder, or a bare Win32 window of the same size
// and style. Prints the microseconds from the process's creation to the end
// of the first paint, then ends at once (nothing is saved).
//
//   window_startup_probe korvalen FOLDER\   |   window_startup_probe bare
#include <windows.h>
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

[[noreturn]] void Report() {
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
        Report();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Bare() {
    WNDCLASSW type{};
    type.lpfnWndProc = BareProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = L"BareWindow";
    RegisterClassW(&type);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT outer{0, 0, korvalen::ui::win32::TForm1::ClientWidth, korvalen::ui::win32::TForm1::ClientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_TOPMOST);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"BareWindow", L"Bare", style, 200, 150, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, type.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

int Korvalen(const std::string& folder) {
    korvalen::ui::win32::WindowEnvironment environment;
    environment.ProgramDir = folder;
    environment.Seed = 1;
    korvalen::ui::win32::TForm1 form(std::move(environment));
    // Shown and painted at once (UpdateWindow), as the bare window is.
    form.Show();
    Report();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = count > 1 ? arguments[1] : L"";
    if (mode == L"bare") return Bare();
    if (mode == L"korvalen" && count > 2) return Korvalen(korvalen::ui::win32::Utf8(arguments[2]));
    std::fputs("usage: window_startup_probe korvalen FOLDER\\ | bare\n", stderr);
    return 2;
}
