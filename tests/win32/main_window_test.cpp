// What only the Win32 window can get wrong: the controls as made, the key
// preview in the message loop, the place kept in Settings.ini, the clipboard
// formats. The decisions themselves are tested without a window.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/cp1251.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/remap_images.h"
#include "ui/win32/text.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace korvalen::ui::win32::test {
namespace {

const std::string Place200 =
    "[Mine]\r\nNote=kept\r\n[Position]\r\nLeft=200\r\nTop=150\r\n[Model]\r\nLastModel=11\r\n";

RECT PlaceInClient(HWND parent, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LONG_PTR Style(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

void Key(TForm1& form, HWND target, WPARAM key, UINT message = WM_KEYDOWN) {
    PostMessageW(target, message, key, 1);
    PostMessageW(target, message == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP, key,
                 static_cast<LPARAM>(0xC0000001));
    Pump(form);
}

// Holds the given keys down in this thread's keyboard state, as GetKeyState sees it.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys) state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

TEST(Win32Window, FixedToolWindowOnTopWithItsCaptionAndClientArea) {
    WindowFixture fixture(Place200);
    HWND window = fixture.form->Handle();
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 162);
    EXPECT_EQ(client.bottom, 311);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const LONG_PTR style = Style(window);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_EQ(Utf8(caption), MainWindowLayout.Title);
}

// The window of a described control; SpeedButton1 has none.
HWND ControlWindow(const TForm1::ControlHandles& c, std::string_view name) {
    const std::pair<std::string_view, HWND> windows[] = {
        {"ComboBox1", c.ComboBox1},
        {"Button3", c.Button3},
        {"Button1", c.Button1},
        {"TrackBar1", c.TrackBar1},
        {"ComboBoxEx1", c.ComboBoxEx1},
        {"RadioButton1", c.RadioButtons[0]},
        {"RadioButton2", c.RadioButtons[1]},
        {"RadioButton3", c.RadioButtons[2]},
        {"Panel1", c.Panel1},
        {"Button2", c.Button2},
    };
    for (const auto& [control, window] : windows) {
        if (control == name) return window;
    }
    return nullptr;
}

TEST(Win32Window, ControlsAtTheirPlacesWithTheirCaptions) {
    WindowFixture fixture;
    HWND window = fixture.form->Handle();
    const auto& c = fixture.form->Controls();
    for (const ControlLayout& described : MainWindowLayout.Controls) {
        SCOPED_TRACE(std::string(described.Name));
        ControlRect expected = described.Place;
        if (!described.Parent.empty()) {
            // Placed within its parent's outer rectangle, as designed.
            const ControlRect& parent = MainWindowLayout.Control(described.Parent).Place;
            expected.X += parent.X;
            expected.Y += parent.Y;
            EXPECT_EQ(GetParent(ControlWindow(c, described.Name)), ControlWindow(c, described.Parent));
        }
        HWND control = ControlWindow(c, described.Name);
        if (!control) {
            // Drawn on the window's own surface.
            EXPECT_EQ(TForm1::SpeedButton1Place.left, expected.X);
            EXPECT_EQ(TForm1::SpeedButton1Place.top, expected.Y);
            EXPECT_EQ(TForm1::SpeedButton1Place.right, expected.Right());
            EXPECT_EQ(TForm1::SpeedButton1Place.bottom, expected.Bottom());
            continue;
        }
        const RECT place = PlaceInClient(window, control);
        EXPECT_EQ(place.left, expected.X);
        EXPECT_EQ(place.right, expected.Right());
        // The combo boxes' height is the system's for their font.
        if (control != c.ComboBox1 && control != c.ComboBoxEx1) {
            EXPECT_EQ(place.top, expected.Y);
            EXPECT_EQ(place.bottom, expected.Bottom());
        }
        if (!described.Caption.empty()) {
            wchar_t text[32] = {};
            GetWindowTextW(control, text, 32);
            EXPECT_EQ(Utf8(text), described.Caption);
        }
    }
}

TEST(Win32Window, TabOrderWalksTheControlsAsDesigned) {
    WindowFixture fixture;
    const auto& c = fixture.form->Controls();
    HWND window = fixture.form->Handle();
    // Mode 1: only the first radio button is a tab stop.
    const HWND expected[] = {c.ComboBox1,   c.Button3,         c.Button1, c.TrackBar1,
                             c.ComboBoxEx1, c.RadioButtons[0], c.Button2};
    HWND at = GetNextDlgTabItem(window, nullptr, FALSE);
    for (HWND control : expected) {
        ASSERT_TRUE(at == control || IsChild(control, at)) << "tab order broken";
        at = GetNextDlgTabItem(window, at, FALSE);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((Style(c.RadioButtons[static_cast<std::size_t>(i)]) & WS_TABSTOP) != 0, i == 0) << i;
    }
    Key(*fixture.form, c.TrackBar1, 'A');  // mode any
    EXPECT_FALSE(Style(c.RadioButtons[0]) & WS_TABSTOP);
    EXPECT_TRUE(Style(c.RadioButtons[2]) & WS_TABSTOP);
}

TEST(Win32Window, TrackBarRangePageTicksAndThumb) {
    WindowFixture fixture;
    HWND bar = fixture.form->Controls().TrackBar1;
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), TrackBar1Slider.Minimum);
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), TrackBar1Slider.Maximum);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), TrackBar1Slider.Position);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), TrackBar1Slider.PageStep);
    EXPECT_EQ(SendMessageW(bar, TBM_GETLINESIZE, 0, 0), TrackBar1Slider.LineStep);
    EXPECT_EQ(SendMessageW(bar, TBM_GETTHUMBLENGTH, 0, 0), TrackBar1Slider.ThumbLength);
    // Ticks at 1, 8, ..., 57, 64: the two ends and eight between.
    EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 10);
    EXPECT_FALSE(Style(bar) & TBS_TOP);  // ticks below the slot
}

TEST(Win32Window, RemapListHoldsTheThirtyEightItemsWithTheirImages) {
    WindowFixture fixture;
    HWND list = fixture.form->Controls().ComboBoxEx1;
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 38);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, CBEM_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 38);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    for (int index : {0, 31, 36, 37}) {
        wchar_t text[64] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE;
        item.iItem = index;
        item.pszText = text;
        item.cchTextMax = 64;
        ASSERT_TRUE(SendMessageW(list, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(Utf8(text), RemapItemCaption(index));
        EXPECT_EQ(item.iImage, index);
    }
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);  // the default remap, set at creation
}

HWND RemapCombo(const TForm1& form) {
    return reinterpret_cast<HWND>(SendMessageW(form.Controls().ComboBoxEx1, CBEM_GETCOMBOCONTROL, 0, 0));
}

HWND RemapDroppedList(const TForm1& form) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(RemapCombo(form), &info) ? info.hwndList : nullptr;
}

// Tab from the slider, then Down twice, as the user does with the list closed.
TEST(Win32Window, ArrowKeysOnTheClosedRemapListChangeTheRemapOfTheLine) {
    WindowFixture fixture(Place200);
    TForm1& form = *fixture.form;
    HWND list = form.Controls().ComboBoxEx1;
    ASSERT_EQ(GetFocus(), form.Controls().TrackBar1);
    Key(form, GetFocus(), VK_TAB);
    ASSERT_TRUE(IsChild(list, GetFocus())) << "Tab did not reach the remap list";
    const int runsBefore = form.RemapChangesReported();
    Key(form, GetFocus(), VK_DOWN);
    Key(form, GetFocus(), VK_DOWN);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(form.State().RemapChoice, 2);
    EXPECT_EQ(form.RemapChangesReported() - runsBefore, 2);
    Key(form, GetFocus(), 'C');
    ASSERT_EQ(fixture.copied.size(), 1u);
    EXPECT_EQ(fixture.copied[0], "2 0 COPCAR");
    Key(form, GetFocus(), VK_UP);
    EXPECT_EQ(form.State().RemapChoice, 1);
    // The inner combo takes the keys itself once the list has been dropped and closed.
    HWND combo = RemapCombo(form);
    SetFocus(combo);
    Key(form, combo, VK_DOWN);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(form.State().RemapChoice, 2);
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    Pump(form);
    EXPECT_NE(fixture.folder.Read("Settings.ini").find("Remap=2\r\n"), std::string::npos);
}

// Picked in the dropped list, by the mouse or by Down and Enter: one run each.
TEST(Win32Window, APickInTheDroppedRemapListRunsTheChangeOnce) {
    WindowFixture fixture(Place200);
    TForm1& form = *fixture.form;
    HWND list = form.Controls().ComboBoxEx1;
    HWND combo = RemapCombo(form);
    HWND dropped = RemapDroppedList(form);
    ASSERT_NE(dropped, nullptr);

    SetFocus(list);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump(form);
    ASSERT_TRUE(IsWindowVisible(dropped));
    int runs = form.RemapChangesReported();
    // The fourth row: item 3, as the top row is item 0.
    const int itemHeight = static_cast<int>(SendMessageW(dropped, LB_GETITEMHEIGHT, 0, 0));
    const LPARAM at = MAKELPARAM(20, 3 * itemHeight + itemHeight / 2);
    PostMessageW(dropped, WM_MOUSEMOVE, 0, at);
    PostMessageW(dropped, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(dropped, WM_LBUTTONUP, 0, at);
    Pump(form);
    EXPECT_FALSE(IsWindowVisible(dropped));
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(form.State().RemapChoice, 3);
    EXPECT_EQ(form.RemapChangesReported() - runs, 1);

    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump(form);
    ASSERT_TRUE(IsWindowVisible(dropped));
    runs = form.RemapChangesReported();
    Key(form, GetFocus(), VK_DOWN);
    Key(form, GetFocus(), VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(dropped));
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(form.State().RemapChoice, 4);
    EXPECT_EQ(form.RemapChangesReported() - runs, 1);
    EXPECT_TRUE(fixture.copied.empty());  // Enter closed the list and copied nothing
}

// Eleven whole rows of the list's item height, the eleventh not cut; at the
// bottom of the screen the list drops upwards, right above the box.
TEST(Win32Window, TheDroppedRemapListShowsElevenWholeItems) {
    WindowFixture fixture(Place200);
    TForm1& form = *fixture.form;
    HWND combo = RemapCombo(form);
    HWND dropped = RemapDroppedList(form);
    ASSERT_NE(dropped, nullptr);
    for (int drop = 0; drop < 3; ++drop) {  // the same the second time, upwards the third
        SCOPED_TRACE(drop);
        if (drop == 2) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
            RECT outer{};
            GetWindowRect(form.Handle(), &outer);
            SetWindowPos(form.Handle(), nullptr, 200, monitor.rcWork.bottom - (outer.bottom - outer.top), 0,
                         0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Pump(form);
        }
        SetFocus(form.Controls().ComboBoxEx1);
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        Pump(form);
        ASSERT_TRUE(IsWindowVisible(dropped));
        const int itemHeight = static_cast<int>(SendMessageW(dropped, LB_GETITEMHEIGHT, 0, 0));
        EXPECT_EQ(itemHeight, RemapListDropDown.ItemHeight);
        RECT inside{};
        GetClientRect(dropped, &inside);
        EXPECT_EQ(inside.bottom, RemapListDropDown.VisibleItems * itemHeight);
        RECT box{}, list{};
        GetWindowRect(form.Controls().ComboBoxEx1, &box);
        GetWindowRect(dropped, &list);
        if (drop == 2) {
            EXPECT_EQ(list.bottom, box.top);
        } else {
            EXPECT_EQ(list.top, box.bottom);
        }
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        Pump(form);
    }
}

TEST(Win32Window, AngleBoxItemsTextAndCompletion) {
    WindowFixture fixture;
    HWND box = fixture.form->Controls().ComboBox1;
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(AngleBoxDropDown.Items.size()));
    for (std::size_t i = 0; i < AngleBoxDropDown.Items.size(); ++i) {
        wchar_t item[16] = {};
        SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(Utf8(item), AngleBoxDropDown.Items[i]);
    }
    EXPECT_EQ(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0), AngleBoxDropDown.ItemHeight);
    wchar_t text[16] = {};
    GetWindowTextW(box, text, 16);
    EXPECT_EQ(Utf8(text), AngleBoxDropDown.Text);

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    SetFocus(info.hwndItem);
    SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
    PostMessageW(info.hwndItem, WM_CHAR, L'1', 1);
    Pump(*fixture.form);
    GetWindowTextW(box, text, 16);
    EXPECT_STREQ(text, L"180");  // completed, the completion selected
    DWORD start = 0, end = 0;
    SendMessageW(box, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(fixture.form->State().Angle, 180);
    EXPECT_FALSE(fixture.form->State().AngleEmpty);

    // Removing text completes nothing: backspace over the selection leaves "1".
    PostMessageW(info.hwndItem, WM_CHAR, VK_BACK, 1);
    Pump(*fixture.form);
    GetWindowTextW(box, text, 16);
    EXPECT_STREQ(text, L"1");
    EXPECT_EQ(fixture.form->State().Angle, 1);
}

// Only a typed character completes: Ctrl+A selects the whole text, changes
// neither it nor the angle, and checks "Любая" as A with any modifier does.
TEST(Win32Window, CtrlAInTheAngleBoxSelectsItsTextAndCompletesNothing) {
    WindowFixture fixture;
    HWND box = fixture.form->Controls().ComboBox1;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    HWND edit = info.hwndItem;
    const auto text = [box] {
        wchar_t shown[16] = {};
        GetWindowTextW(box, shown, 16);
        return std::wstring(shown);
    };
    const auto selection = [box] {
        DWORD start = 0, end = 0;
        SendMessageW(box, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::pair(start, end);
    };
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PostMessageW(edit, WM_CHAR, L'1', 1);
    Pump(*fixture.form);
    ASSERT_EQ(text(), L"180");
    PostMessageW(edit, WM_CHAR, VK_BACK, 1);
    Pump(*fixture.form);
    ASSERT_EQ(text(), L"1");
    {
        HeldKeys held({VK_CONTROL});
        Key(*fixture.form, edit, 'A');
    }
    EXPECT_EQ(text(), L"1");
    EXPECT_EQ(selection(), std::pair(DWORD{0}, DWORD{1}));
    EXPECT_EQ(fixture.form->State().Angle, 1);
    EXPECT_EQ(fixture.form->State().SearchMode, 3);
    // The next character replaces the whole text.
    PostMessageW(edit, WM_CHAR, L'5', 1);
    Pump(*fixture.form);
    EXPECT_EQ(text(), L"5");
    EXPECT_EQ(fixture.form->State().Angle, 5);
}

TEST(Win32Window, FontsOfTheWindowAndTheSpeedButton) {
    WindowFixture fixture;
    auto font = reinterpret_cast<HFONT>(SendMessageW(fixture.form->Controls().Button1, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    ASSERT_TRUE(GetObjectW(font, sizeof description, &description));
    EXPECT_EQ(description.lfHeight, -WindowFont.PixelHeight);
    EXPECT_EQ(Utf8(description.lfFaceName), WindowFont.Family);
}

TEST(Win32Window, KeysReachTheWindowOnceAndGoOnToTheFocusedControl) {
    WindowFixture fixture(Place200);
    HWND box = fixture.form->Controls().ComboBox1;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    SetFocus(info.hwndItem);
    SetWindowTextW(box, L"");
    // Page keys leave the model alone while the angle box has the focus.
    Key(*fixture.form, info.hwndItem, VK_NEXT);
    EXPECT_EQ(fixture.form->State().CurrentModel, 11);
    // A letter runs its command once, and is then typed into the box: the
    // loop's translation makes its character.
    PostMessageW(info.hwndItem, WM_KEYDOWN, 'S', 1);
    Pump(*fixture.form);
    EXPECT_EQ(fixture.form->State().SearchMode, 2);
    wchar_t text[16] = {};
    GetWindowTextW(box, text, 16);
    EXPECT_STREQ(text, L"s");
    // C copies once per key press, not once per window that sees it.
    Key(*fixture.form, info.hwndItem, 'C');
    EXPECT_EQ(fixture.copied.size(), 1u);
}

// The saved place on the screen the test runs with: the build runs this on a
// 1280 x 1024 screen and on an 800 x 600 one. Against marks a frame moved in
// to touch the work area's right or bottom edge.
constexpr int Against = -100000;

TEST(Win32WindowPlace, WholeFrameWithinTheWorkAreaAndThatPlaceSaved) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    const SIZE screen{monitor.rcMonitor.right - monitor.rcMonitor.left,
                      monitor.rcMonitor.bottom - monitor.rcMonitor.top};
    struct Row {
        POINT saved, shown;
    };
    std::vector<Row> rows{{{200, 150}, {200, 150}}, {{-150, -20}, {0, 0}}};
    if (screen.cx == 1280 && screen.cy == 1024) {
        rows.insert(rows.end(),
                    {{{0, 600}, {0, 600}}, {{700, 100}, {700, 100}}, {{1270, 1020}, {Against, Against}}});
    } else if (screen.cx == 800 && screen.cy == 600) {
        rows.insert(
            rows.end(),
            {{{0, 600}, {0, Against}}, {{700, 100}, {Against, 100}}, {{1270, 1020}, {Against, Against}}});
    } else {
        FAIL() << "no rows for a screen of " << screen.cx << " x " << screen.cy;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.saved.x) + "," + std::to_string(row.saved.y));
        WindowFixture fixture("[Position]\r\nLeft=" + std::to_string(row.saved.x) +
                              "\r\nTop=" + std::to_string(row.saved.y) + "\r\n");
        HWND window = fixture.form->Handle();
        RECT frame{};
        GetWindowRect(window, &frame);
        const LONG left = row.shown.x == Against ? work.right - (frame.right - frame.left) : row.shown.x;
        const LONG top = row.shown.y == Against ? work.bottom - (frame.bottom - frame.top) : row.shown.y;
        EXPECT_EQ(frame.left, left);
        EXPECT_EQ(frame.top, top);
        EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                    frame.bottom <= work.bottom)
            << frame.left << "," << frame.top << " - " << frame.right << "," << frame.bottom;
        PostMessageW(window, WM_CLOSE, 0, 0);
        Pump(*fixture.form);
        const std::string saved = fixture.folder.Read("Settings.ini");
        EXPECT_NE(saved.find("Left=" + std::to_string(left) + "\r\nTop=" + std::to_string(top) + "\r\n"),
                  std::string::npos)
            << saved;
    }
}

TEST(Win32Window, EndOfTheWindowsSessionSavesTheSettings) {
    WindowFixture fixture(Place200);
    Key(*fixture.form, fixture.form->Controls().TrackBar1, VK_END);
    EXPECT_TRUE(SendMessageW(fixture.form->Handle(), WM_QUERYENDSESSION, 0, 0));
    SendMessageW(fixture.form->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_NE(fixture.folder.Read("Settings.ini").find("LastModel=64"), std::string::npos);
}

TEST(Win32Window, MissingSettingsAndPicturesGiveTheirMessagesAndTheWindowGoesOn) {
    WindowFixture fixture;
    const auto& shown = fixture.messages.Shown;
    ASSERT_EQ(shown.size(), 1u + 64u);
    EXPECT_EQ(shown[0].Text, "Файл Settings.ini не найден");
    EXPECT_EQ(shown[0].Caption, "Ошибка");
    EXPECT_EQ(shown[0].Icon, unsigned{MB_ICONWARNING});
    EXPECT_EQ(shown[1].Text, "Файл " + fixture.folder.Path() + "Data\\ALFA.bmp не найден!");
    EXPECT_EQ(shown[1].Icon, 0u);
    EXPECT_EQ(shown[1].Owner, fixture.form->Handle());
    EXPECT_EQ(fixture.form->Pictures().MaxPictureWidth(), 60);
    EXPECT_EQ(fixture.form->Pictures().PictureBoxHeight(), 66);
}

TEST(Win32Window, HintsWaitHalfASecondShowForTwoAndAHalfAndFallBackOnTheWindows) {
    WindowFixture fixture(Place200);
    const auto& c = fixture.form->Controls();
    EXPECT_EQ(SendMessageW(c.Hints, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageW(c.Hints, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
    // The pointer over the picture box: the window's hint is the caption,
    // which the slider, having none of its own, shows.
    SendMessageW(fixture.form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(fixture.form->HintFor(c.TrackBar1), ModelCaption(fixture.form->State()));
    EXPECT_EQ(fixture.form->HintFor(c.Panel1), ModelCaption(fixture.form->State()));
    SendMessageW(fixture.form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 200));
    EXPECT_EQ(fixture.form->HintFor(c.TrackBar1), "");
    // Over the copy button: the line it would copy; over "Строка..": the settings.
    SendMessageW(c.Button1, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(fixture.form->HintFor(c.Button1), "0 0 COPCAR");
    SendMessageW(c.Button3, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(fixture.form->HintFor(c.Button3), SettingsSummary(fixture.form->State()));
}

// Runs the window's messages for up to milliseconds, or until done(); the
// milliseconds it took.
template <class Done>
DWORD PumpFor(TForm1& form, DWORD milliseconds, Done done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds && !done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump(form);
    }
    return GetTickCount() - start;
}

// Moves the pointer as the mouse does, to a place in window's client area.
void PointerTo(HWND window, POINT place) {
    ClientToScreen(window, &place);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(place.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(place.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// The window's surface is a tool of the hints too (for the picture box), so
// the pointer nearly always crosses one tool on its way to another; a hint
// still waits its half second from the pointer's arrival. Load on the
// machine only makes the wait longer.
TEST(Win32Window, EveryHintWaitsHalfASecondHoweverThePointerComes) {
    const struct {
        const char* name;
        POINT restOn;  // in the client area; {-1, -1}: outside, straight on
    } rows[] = {
        {"straight from outside", {-1, -1}},
        {"after resting on the window's surface", {100, 130}},
        {"after resting on the picture box", {20, 20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WindowFixture fixture(Place200);
        HWND window = fixture.form->Handle();
        HWND hints = fixture.form->Controls().Hints;
        ASSERT_NE(hints, nullptr);
        const auto shown = [hints] { return IsWindowVisible(hints) != FALSE; };
        PointerTo(window, {-150, -100});
        PumpFor(*fixture.form, 800, [] { return false; });
        ASSERT_FALSE(shown());
        if (row.restOn.x >= 0) {
            PointerTo(window, row.restOn);
            PumpFor(*fixture.form, 40, [] { return false; });
        }
        const RECT button = PlaceInClient(window, fixture.form->Controls().Button1);
        PointerTo(window, {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        const DWORD waited = PumpFor(*fixture.form, 2000, shown);
        EXPECT_TRUE(shown());
        EXPECT_GE(waited, 450u) << "the hint came after " << waited << " ms";
        std::printf("%s: the hint came after %lu ms\n", row.name, static_cast<unsigned long>(waited));
    }
}

// The real clipboard: code page 1251 text, marked Russian, which Windows
// turns into the right Unicode text for readers of that format.
TEST(Win32Clipboard, CodePageTextWithRussianLocale) {
    WindowFixture fixture;
    ASSERT_TRUE(PutOnClipboard(fixture.form->Handle(), "abc жёлтый 5"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), Utf8ToCp1251("abc жёлтый 5"));
    GlobalUnlock(GetClipboardData(CF_TEXT));
    auto locale = static_cast<const LCID*>(GlobalLock(GetClipboardData(CF_LOCALE)));
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(*locale & 0xFFFF, 0x0419u);
    GlobalUnlock(GetClipboardData(CF_LOCALE));
    auto unicode = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(unicode, nullptr);
    EXPECT_EQ(std::wstring(unicode), L"abc жёлтый 5");
    GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
}

TEST(Win32Clipboard, FailsWhileAnotherProgramHoldsItOpen) {
    WindowFixture fixture;
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        OpenClipboard(nullptr);
        SetEvent(opened);
        WaitForSingleObject(done, 10000);
        CloseClipboard();
    });
    WaitForSingleObject(opened, 10000);
    EXPECT_FALSE(PutOnClipboard(fixture.form->Handle(), "x"));
    SetEvent(done);
    holder.join();
    CloseHandle(opened);
    CloseHandle(done);
}

}  // namespace
}  // namespace korvalen::ui::win32::test
