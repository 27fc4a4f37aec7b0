// What only the Win32 template dialog can break, beyond its contract: the
// dialog made from its description at run time, owned by the main window.
// The test acts on it from a timer, which the dialog's own loop runs, so it
// cannot hang.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/win32/template_dialog.h"
#include "ui/win32/text.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

std::function<void(HWND)> onOpen;

void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenTemplateDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    auto act = std::move(onOpen);
    act(dialog);
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void RunDialog(HWND owner, std::function<void(HWND)> act) {
    onOpen = std::move(act);
    SetTimer(nullptr, 0, 10, &ActOnDialog);
    TemplateDialogLogic logic({}, "TAXI");
    TForm2(owner, logic).ShowModal();
}

std::string Text(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return Utf8(text);
}

// A paste that the code page cannot hold whole: the caret stays after the
// pasted character's '?', so what is typed next follows it.
TEST(Win32TemplateDialog, TypingAfterAFittedPasteFollowsIt) {
    WindowFixture fixture;
    std::string templateText;
    RunDialog(fixture.form->Handle(), [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, TemplateDialogControlId("Edit1"));
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        for (const wchar_t typed : std::wstring_view(L"abc")) SendMessageW(box, WM_CHAR, typed, 1);
        SendMessageW(box, WM_KEYDOWN, VK_HOME, 1);
        const std::wstring grin = L"\U0001F600";  // two UTF-16 units
        ASSERT_TRUE(OpenClipboard(dialog));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (grin.size() + 1) * sizeof(wchar_t));
        std::memcpy(GlobalLock(memory), grin.c_str(), (grin.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        SendMessageW(box, WM_PASTE, 0, 0);
        SendMessageW(box, WM_CHAR, L'Z', 1);
        templateText = Text(box);
    });
    EXPECT_EQ(templateText, "?Zabc");
}

// The dialog scales the description's pixels with its font and the screen's
// density: every control where the description puts it, at the dialog's own
// scale, within what rounding to whole dialog units moves it.
TEST(Win32TemplateDialog, IsMadeFromItsDescription) {
    WindowFixture fixture;
    RunDialog(fixture.form->Handle(), [&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), fixture.form->Handle());
        EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_EQ(Text(dialog), TemplateDialogLayout.Title);
        RECT client{};
        GetClientRect(dialog, &client);
        const double across = static_cast<double>(client.right) / TemplateDialogLayout.ClientWidth;
        const double down = static_cast<double>(client.bottom) / TemplateDialogLayout.ClientHeight;
        ASSERT_GT(across, 0.5);
        ASSERT_GT(down, 0.5);
        for (const ControlLayout& described : TemplateDialogLayout.Controls) {
            SCOPED_TRACE(std::string(described.Name));
            HWND control = GetDlgItem(dialog, TemplateDialogControlId(described.Name));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(Text(control), described.Caption);
            RECT place{};
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            EXPECT_NEAR(place.left, described.Place.X * across, 2.5 * across);
            EXPECT_NEAR(place.top, described.Place.Y * down, 2.5 * down);
            EXPECT_NEAR(place.right - place.left, described.Place.Width * across, 2.5 * across);
            EXPECT_NEAR(place.bottom - place.top, described.Place.Height * down, 2.5 * down);
        }
        // Tab walks the described order, and so round again.
        std::vector<std::string_view> walked;
        HWND first = GetDlgItem(dialog, TemplateDialogControlId("Edit1"));
        HWND at = first;
        do {
            for (const ControlLayout& described : TemplateDialogLayout.Controls) {
                if (GetDlgItem(dialog, TemplateDialogControlId(described.Name)) == at)
                    walked.push_back(described.Name);
            }
            at = GetNextDlgTabItem(dialog, at, FALSE);
        } while (at && at != first && walked.size() <= TemplateDialogLayout.Controls.size());
        std::vector<std::string_view> described;
        for (const ControlLayout* control : TemplateDialogLayout.TabOrder())
            described.push_back(control->Name);
        EXPECT_EQ(walked, described);
        EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0),
                  MAKELRESULT(TemplateDialogControlId("Button1"), DC_HASDEFID));
    });
}

}  // namespace
}  // namespace korvalen::ui::win32::test
