// The template dialog as a dialog resource run modally: its boxes, limits,
// Enter and Esc, and the checks' messages with the focus they leave. The
// tests act on it from a timer, which the dialog's own loop runs, so none
// can hang.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/win32/edit_dialog.h"
#include "ui/win32/resource_ids.h"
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
    // Whatever the test did, the dialog ends: a test never hangs on it.
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

std::optional<TemplateTexts> RunDialog(HWND owner, const TemplateTexts& texts,
                                       std::function<void(HWND)> act) {
    onOpen = std::move(act);
    SetTimer(nullptr, 0, 10, &ActOnDialog);
    TemplateDialogLogic logic(texts, "TAXI");
    TForm2(owner, logic).ShowModal();
    return logic.Result();
}

std::string Text(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return Utf8(text);
}

void Type(HWND dialog, int id, const std::wstring& text) {
    HWND box = GetDlgItem(dialog, id);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    for (wchar_t c : text) SendMessageW(box, WM_CHAR, c, 1);
}

// Enter as the dialog's loop gets it, through the dialog navigation.
void PressKey(HWND dialog, WPARAM key) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    IsDialogMessageW(dialog, &message);
}

// One control of the dialog resource as the script made it, in dialog units.
struct ResourceItem {
    int Id = 0;
    DWORD Style = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::wstring Caption;
};

struct ResourceDialog {
    std::wstring Caption;
    std::wstring Font;
    int Width = 0, Height = 0;
    std::vector<ResourceItem> Items;
};

// Reads the extended dialog template out of the program's resources.
ResourceDialog ReadDialogResource() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(KORVALEN_TEMPLATE_DIALOG), MAKEINTRESOURCEW(5));
    if (!found) return {};
    const auto* at = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const auto word = [&at] {
        WORD value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    };
    const auto dword = [&] {
        const DWORD low = word();
        return low | static_cast<DWORD>(word()) << 16;
    };
    const auto text = [&] {
        std::wstring value;
        for (WORD c = word(); c; c = word()) value.push_back(static_cast<wchar_t>(c));
        return value;
    };
    // A string, an ordinal after 0xFFFF, or nothing.
    const auto nameOrOrdinal = [&] {
        WORD first;
        std::memcpy(&first, at, sizeof first);
        if (first == 0xFFFF) {
            word();
            word();
            return std::wstring();
        }
        return text();
    };
    const auto alignTo4 = [&] { at += (4 - reinterpret_cast<std::uintptr_t>(at) % 4) % 4; };
    ResourceDialog dialog;
    word(), word();    // version, signature
    dword(), dword();  // help, extended style
    const DWORD style = dword();
    const int count = word();
    word(), word();
    dialog.Width = static_cast<short>(word());
    dialog.Height = static_cast<short>(word());
    nameOrOrdinal(), nameOrOrdinal();  // menu, class
    dialog.Caption = text();
    if (style & DS_SETFONT) {
        word(), word();
        at += 2;  // italic, character set
        dialog.Font = text();
    }
    for (int i = 0; i < count; ++i) {
        alignTo4();
        ResourceItem item;
        dword(), dword();  // help, extended style
        item.Style = dword();
        item.X = static_cast<short>(word());
        item.Y = static_cast<short>(word());
        item.Width = static_cast<short>(word());
        item.Height = static_cast<short>(word());
        item.Id = static_cast<int>(dword());
        nameOrOrdinal();
        item.Caption = nameOrOrdinal();
        at += word();  // creation data
        dialog.Items.push_back(item);
    }
    return dialog;
}

// The resource is laid out in dialog units, the description in pixels at its
// design density: the script's units match the design's pixels once scaled
// by the dialog's own size, within what rounding to whole units moved them.
TEST(Win32TemplateDialog, TheResourceHoldsTheDescribedControls) {
    const ResourceDialog dialog = ReadDialogResource();
    EXPECT_EQ(Utf8(dialog.Caption), TemplateDialogLayout.Title);
    EXPECT_EQ(Utf8(dialog.Font), WindowFont.Family);
    ASSERT_GT(dialog.Width, 0);
    ASSERT_GT(dialog.Height, 0);
    const double across = static_cast<double>(TemplateDialogLayout.ClientWidth) / dialog.Width;
    const double down = static_cast<double>(TemplateDialogLayout.ClientHeight) / dialog.Height;
    ASSERT_EQ(dialog.Items.size(), TemplateDialogLayout.Controls.size());
    std::vector<std::string_view> tabOrder;
    for (const ResourceItem& item : dialog.Items) {
        if (item.Style & WS_TABSTOP) {
            for (const ControlLayout& described : TemplateDialogLayout.Controls) {
                if (TemplateDialogControlId(described.Name) == item.Id) tabOrder.push_back(described.Name);
            }
        }
    }
    std::vector<std::string_view> describedOrder;
    for (const ControlLayout* described : TemplateDialogLayout.TabOrder())
        describedOrder.push_back(described->Name);
    EXPECT_EQ(tabOrder, describedOrder);
    for (const ControlLayout& described : TemplateDialogLayout.Controls) {
        SCOPED_TRACE(std::string(described.Name));
        const int id = TemplateDialogControlId(described.Name);
        const auto item = std::find_if(dialog.Items.begin(), dialog.Items.end(),
                                       [id](const ResourceItem& i) { return i.Id == id; });
        ASSERT_NE(item, dialog.Items.end());
        EXPECT_EQ(Utf8(item->Caption), described.Caption);
        EXPECT_NEAR(item->X * across, described.Place.X, 1.5 * across);
        EXPECT_NEAR(item->Y * down, described.Place.Y, 1.5 * down);
        EXPECT_NEAR(item->Width * across, described.Place.Width, 1.5 * across);
        EXPECT_NEAR(item->Height * down, described.Place.Height, 1.5 * down);
    }
}

TEST(Win32TemplateDialog, OpensWithTheTextsAndTheFocusOnTheTemplate) {
    WindowFixture fixture;
    std::string seen[3];
    HWND focus = nullptr;
    const auto result = RunDialog(fixture.form->Handle(), {"abc", "RND", "90"}, [&](HWND dialog) {
        seen[0] = Text(dialog, KORVALEN_EDIT1);
        seen[1] = Text(dialog, KORVALEN_EDIT2);
        seen[2] = Text(dialog, KORVALEN_EDIT3);
        focus = GetFocus();
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), fixture.form->Handle());
        EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        wchar_t caption[16] = {};
        GetWindowTextW(dialog, caption, 16);
        EXPECT_EQ(Utf8(caption), TemplateDialogLayout.Title);
        focus = focus == GetDlgItem(dialog, KORVALEN_EDIT1) ? focus : nullptr;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(seen[0], "abc");
    EXPECT_EQ(seen[1], "RND");
    EXPECT_EQ(seen[2], "90");
    EXPECT_NE(focus, nullptr);
}

// As a Windows dialog gives the focus: the template selected, so typing replaces it.
TEST(Win32TemplateDialog, OpensWithTheTemplateSelectedSoTypingReplacesIt) {
    WindowFixture fixture;
    DWORD start = 1, end = 0;
    std::string typed;
    RunDialog(fixture.form->Handle(), {"abc", "", ""}, [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, KORVALEN_EDIT1);
        EXPECT_EQ(GetFocus(), box);
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        for (wchar_t c : std::wstring(L"zz")) SendMessageW(GetFocus(), WM_CHAR, c, 1);
        typed = Text(dialog, KORVALEN_EDIT1);
    });
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(typed, "zz");
}

struct OwnerPlaceRow {
    const char* name;
    bool rightEdge;  // else at Left
    int left;
    bool centred;  // the dialog fits centred on the main window
};

// Centred on the main window, but never off the screen: at the left edge,
// the default place, the centred dialog would begin left of it.
TEST(Win32TemplateDialog, OpensCentredOnTheMainWindowWithinTheWorkArea) {
    const OwnerPlaceRow rows[] = {
        {"left edge", false, 0, false},
        {"right edge", true, 0, false},
        {"middle", false, 400, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WindowFixture fixture("[Position]\r\nLeft=" + std::to_string(row.left) + "\r\nTop=150\r\n");
        HWND owner = fixture.form->Handle();
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT work = monitor.rcWork;
        RECT main{};
        GetWindowRect(owner, &main);
        if (row.rightEdge) {
            SetWindowPos(owner, nullptr, work.right - (main.right - main.left), main.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Pump(*fixture.form);
            GetWindowRect(owner, &main);
        }
        ASSERT_EQ(row.rightEdge ? work.right : row.left, row.rightEdge ? main.right : main.left);
        RECT place{};
        RunDialog(owner, {}, [&](HWND dialog) { GetWindowRect(dialog, &place); });
        EXPECT_GE(place.left, work.left);
        EXPECT_GE(place.top, work.top);
        EXPECT_LE(place.right, work.right);
        EXPECT_LE(place.bottom, work.bottom);
        // Only moved as far as it must: still centred on the main window from top to bottom.
        EXPECT_LE(std::abs((place.top + place.bottom) - (main.top + main.bottom)), 1);
        if (row.centred) {
            EXPECT_LE(std::abs((place.left + place.right) - (main.left + main.right)), 1);
        } else {
            EXPECT_TRUE(place.left == work.left || place.right == work.right);
        }
    }
}

TEST(Win32TemplateDialog, EnterInABoxPressesDaAndTheTextsComeBack) {
    WindowFixture fixture;
    const auto result = RunDialog(fixture.form->Handle(), {}, [](HWND dialog) {
        Type(dialog, KORVALEN_EDIT1, L"шаблон");
        Type(dialog, KORVALEN_EDIT2, L"rnd");
        Type(dialog, KORVALEN_EDIT3, L"270");
        PressKey(dialog, VK_RETURN);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Template, "шаблон");
    EXPECT_EQ(result->Remap, "rnd");
    EXPECT_EQ(result->Angle, "270");
}

TEST(Win32TemplateDialog, EscAndTheCancelButtonDiscardTheEdits) {
    WindowFixture fixture;
    EXPECT_FALSE(RunDialog(fixture.form->Handle(), {"keep", "", ""}, [](HWND dialog) {
        Type(dialog, KORVALEN_EDIT1, L"lost");
        PressKey(dialog, VK_ESCAPE);
    }));
    EXPECT_FALSE(RunDialog(fixture.form->Handle(), {"keep", "", ""}, [](HWND dialog) {
        Type(dialog, KORVALEN_EDIT1, L"lost");
        SendDlgItemMessageW(dialog, KORVALEN_BUTTON2, BM_CLICK, 0, 0);
    }));
}

struct RejectRow {
    const char* name;
    const wchar_t* remap;
    const wchar_t* angle;
    const char* message;
    int focus;
};

TEST(Win32TemplateDialog, AnInvalidEntryKeepsTheDialogOpenWithTheFocusOnItsBox) {
    const RejectRow rows[] = {
        {"remap 36", L"36", L"", "Цвет должен быть в\r\n диапазоне [0..35]", KORVALEN_EDIT2},
        {"remap x", L"x", L"", "Неверное число", KORVALEN_EDIT2},
        {"angle 360", L"1", L"360", "Угол должен быть в\r\n диапазоне [0..359]", KORVALEN_EDIT3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WindowFixture fixture;
        fixture.messages.Shown.clear();
        bool stillOpen = false;
        bool focusOnBox = false;
        const auto result = RunDialog(fixture.form->Handle(), {}, [&](HWND dialog) {
            Type(dialog, KORVALEN_EDIT2, row.remap);
            Type(dialog, KORVALEN_EDIT3, row.angle);
            SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
            // Ending the dialog gives its owner back its input at once.
            stillOpen = !IsWindowEnabled(fixture.form->Handle());
            focusOnBox = GetFocus() == GetDlgItem(dialog, row.focus);
        });
        EXPECT_FALSE(result);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(focusOnBox);
        ASSERT_EQ(fixture.messages.Shown.size(), 1u);
        EXPECT_EQ(fixture.messages.Shown[0].Text, row.message);
        EXPECT_EQ(fixture.messages.Shown[0].Caption, "Ошибка");
        EXPECT_EQ(fixture.messages.Shown[0].Icon, unsigned{MB_ICONWARNING});
    }
}

TEST(Win32TemplateDialog, TypingLimitsAndTheCodePage) {
    WindowFixture fixture;
    const std::string longTemplate(250, 'a');
    std::string remap, angle, templateText;
    RunDialog(fixture.form->Handle(), {longTemplate, "", ""}, [&](HWND dialog) {
        Type(dialog, KORVALEN_EDIT2, L"12345");
        // A character the code page cannot hold becomes '?' as it is typed.
        Type(dialog, KORVALEN_EDIT3, L"9\u4e00");
        remap = Text(dialog, KORVALEN_EDIT2);
        angle = Text(dialog, KORVALEN_EDIT3);
        templateText = Text(dialog, KORVALEN_EDIT1);
    });
    EXPECT_EQ(remap, "123");
    EXPECT_EQ(angle, "9?");
    EXPECT_EQ(templateText, longTemplate);  // shown whole, though longer than typing allows
}

// A paste that the code page cannot hold whole: the caret stays after the
// pasted character's '?', so what is typed next follows it.
TEST(Win32TemplateDialog, TypingAfterAFittedPasteFollowsIt) {
    WindowFixture fixture;
    std::string templateText;
    RunDialog(fixture.form->Handle(), {"", "", ""}, [&](HWND dialog) {
        Type(dialog, KORVALEN_EDIT1, L"abc");
        HWND box = GetDlgItem(dialog, KORVALEN_EDIT1);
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
        templateText = Text(dialog, KORVALEN_EDIT1);
    });
    EXPECT_EQ(templateText, "?Zabc");
}

TEST(Win32TemplateDialog, HelpPreviewsTheLine) {
    WindowFixture fixture;
    fixture.messages.Shown.clear();
    RunDialog(fixture.form->Handle(), {"abc", "rnd", ""},
              [](HWND dialog) { SendDlgItemMessageW(dialog, KORVALEN_BUTTON3, BM_CLICK, 0, 0); });
    ASSERT_EQ(fixture.messages.Shown.size(), 1u);
    EXPECT_EQ(fixture.messages.Shown[0].Text,
              "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc случайный цвет TAXI");
    EXPECT_EQ(fixture.messages.Shown[0].Caption, "В буфере обмена будет:");
    EXPECT_EQ(fixture.messages.Shown[0].Icon, unsigned{MB_ICONINFORMATION});
}

}  // namespace
}  // namespace korvalen::ui::win32::test
