#include "ui/win32/main_window.h"

#include <windowsx.h>

// windows.h names its own ReplaceFile, which would rename the platform's.
#undef ReplaceFile

#include <algorithm>

#include "core/catalogue.h"
#include "core/integer_text.h"
#include "platform/files.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/edit_dialog.h"
#include "ui/win32/message_box.h"
#include "ui/win32/remap_images.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

constexpr wchar_t WindowClass[] = L"KorvalenTForm1";
constexpr wchar_t PanelClass[] = L"KorvalenPanel";
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_TOPMOST;
constexpr int HintDelay = 500;      // ms
constexpr int HintDuration = 2500;  // ms
constexpr UINT_PTR SpeedButton1Tool = 1;
constexpr int RemapVisibleItems = 11;
constexpr int ItemHeight = 16;

// The identifiers of the window's own controls; none is IDOK or IDCANCEL,
// which the dialog navigation sends for Enter and Esc.
enum ControlId : int {
    IdComboBox1 = 101,
    IdButton3,
    IdButton1,
    IdTrackBar1,
    IdComboBoxEx1,
    IdRadioButton1,
    IdRadioButton2,
    IdRadioButton3,
    IdPanel1,
    IdButton2,
};

std::string AboutText() {
    return "Korvalen 1.1\r\n"
           "Автор: Korvalen contributors\r\n"
           "26.06.2008\r\n"
           "E-mail: korvalen@example.org\r\n"
           "E-mail: support@example.org\r\n"
           "Сделано в России.\r\n"
           "\r\n"
           "Скачано с https://korvalen.example.org/\r\n"
           "Наш форум https://forum.example.org/korvalen";
}

constexpr std::string_view ErrorCaption = "Ошибка";

HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
           int width, int height, int id, HFONT font) {
    HWND control = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y,
                                   width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool IsPushButton(HWND window) {
    wchar_t name[16] = {};
    if (!GetClassNameW(window, name, 16) || lstrcmpiW(name, L"Button") != 0) return false;
    const auto type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

bool RegisterWindowClasses(HINSTANCE instance) {
    static const bool registered = [instance] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES |
                                                           ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);

        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.style = CS_HREDRAW | CS_VREDRAW;
        form.lpfnWndProc = &TForm1::WindowProc;
        form.hInstance = instance;
        form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(KORVALEN_ICON));
        form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KORVALEN_ICON), IMAGE_ICON, 16, 16, 0));
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Painted whole by FormPaint, so no background is erased first.
        form.hbrBackground = nullptr;
        form.lpszClassName = WindowClass;

        WNDCLASSEXW panel{};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = &TForm1::PanelProc;
        panel.hInstance = instance;
        panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        panel.lpszClassName = PanelClass;
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&panel) != 0;
    }();
    return registered;
}

TForm1::TForm1(WindowEnvironment environment) : environment_(std::move(environment)) {
    if (!environment_.PutOnClipboard) environment_.PutOnClipboard = PutOnClipboard;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClasses(instance);
    RECT outer{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&outer, WindowStyle, FALSE, WindowExStyle);
    window_ = CreateWindowExW(WindowExStyle, WindowClass, L"Korvalen 1.1", WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, this);
    if (!window_) return;
    // Only the close box: no size, minimise or maximise in the window menu.
    if (HMENU menu = GetSystemMenu(window_, FALSE)) {
        for (const UINT command : {UINT{SC_SIZE}, UINT{SC_MINIMIZE}, UINT{SC_MAXIMIZE}, UINT{SC_RESTORE}}) DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    GetWindowRect(window_, &normalPlace_);
    CreateControls();
    CreateHints();
    InitialiseMainWindow();
}

TForm1::~TForm1() {
    if (window_) {
        FormDestroy();
        DestroyWindow(window_);
    }
    if (remapImages_) ImageList_Destroy(remapImages_);
}

void TForm1::Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

void TForm1::CreateControls() {
    // The window's font is made before its controls, which take it as they are made.
    font_ = Font(CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));
    smallFont_ = Font(CreateFontW(-9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Small Fonts"));
    HFONT font = font_.Get();

    // Made in tab order, which is the order Tab walks them.
    auto& c = controls_;
    // A combo box's height includes its dropped-down list: four items.
    c.ComboBox1 = Child(window_, WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                        0, 72, 32, 57, 24 + 4 * ItemHeight + 2, IdComboBox1, font);
    for (const wchar_t* item : {L"0", L"90", L"180", L"270"}) {
        SendMessageW(c.ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(c.ComboBox1, CB_SETITEMHEIGHT, 0, ItemHeight);
    SetWindowTextW(c.ComboBox1, L"0");
    COMBOBOXINFO angleInfo{};
    angleInfo.cbSize = sizeof angleInfo;
    if (GetComboBoxInfo(c.ComboBox1, &angleInfo)) angleEdit_ = angleInfo.hwndItem;

    c.Button3 = Child(window_, WC_BUTTONW, L"Строка..", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 72, 64, 81, 25,
                      IdButton3, font);
    c.Button1 = Child(window_, WC_BUTTONW, L"В буфер", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 72, 96, 81, 25,
                      IdButton1, font);

    c.TrackBar1 = Child(window_, TRACKBAR_CLASSW, L"",
                        TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP, 0, 5, 140,
                        150, 30, IdTrackBar1, font);
    SendMessageW(c.TrackBar1, TBM_SETRANGE, FALSE, MAKELPARAM(1, ModelCount));
    SendMessageW(c.TrackBar1, TBM_SETPAGESIZE, 0, 8);
    SendMessageW(c.TrackBar1, TBM_SETLINESIZE, 0, 1);
    SendMessageW(c.TrackBar1, TBM_SETTICFREQ, 7, 0);
    SendMessageW(c.TrackBar1, TBM_SETTHUMBLENGTH, 15, 0);
    SendMessageW(c.TrackBar1, TBM_SETPOS, TRUE, 1);

    c.ComboBoxEx1 = Child(window_, WC_COMBOBOXEXW, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 8, 173,
                          145, 25 + RemapVisibleItems * ItemHeight + 2, IdComboBoxEx1, font);
    remapImages_ = CreateRemapImages();
    SendMessageW(c.ComboBoxEx1, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(remapImages_));
    for (int index = 0; index < RemapItemCount; ++index) {
        std::wstring caption = Wide(RemapCaption(index));
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = index;
        item.pszText = caption.data();
        item.iImage = item.iSelectedImage = index;
        SendMessageW(c.ComboBoxEx1, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (HWND combo = reinterpret_cast<HWND>(SendMessageW(c.ComboBoxEx1, CBEM_GETCOMBOCONTROL, 0, 0))) {
        SendMessageW(combo, CB_SETITEMHEIGHT, 0, ItemHeight);
        SendMessageW(combo, CB_SETMINVISIBLE, RemapVisibleItems, 0);
    }
    SendMessageW(c.ComboBoxEx1, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // no selection until the settings give one

    const wchar_t* captions[] = {L"Быстрая", L"Медленная", L"Любая"};
    for (int i = 0; i < 3; ++i) {
        // Only the checked one becomes a tab stop (CheckRadio).
        c.RadioButtons[static_cast<std::size_t>(i)] =
            Child(window_, WC_BUTTONW, captions[i], BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0, 16, 216 + 16 * i,
                  113, 17, IdRadioButton1 + i, font);
    }

    // Made last, so it lies under the radio buttons, and clipped by them.
    c.Panel1 = Child(window_, PanelClass, L"", WS_GROUP | WS_CLIPCHILDREN, WS_EX_STATICEDGE | WS_EX_CONTROLPARENT, 5,
                     208, 150, 97, IdPanel1, font);
    SetWindowLongPtrW(c.Panel1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The edge takes a pixel on each side inside the panel's 150 x 97.
    c.Button2 = Child(c.Panel1, WC_BUTTONW, L"Случайный выбор", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 9 - 1, 63 - 1,
                      132, 25, IdButton2, font);

    for (HWND control : {c.Button1, c.Button3}) SetWindowSubclass(control, &TForm1::ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    if (angleEdit_) SetWindowSubclass(angleEdit_, &TForm1::ControlProc, 2, reinterpret_cast<DWORD_PTR>(this));
}

void TForm1::CreateHints() {
    HWND hints = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    controls_.Hints = hints;
    if (!hints) return;
    SendMessageW(hints, TTM_SETDELAYTIME, TTDT_INITIAL, HintDelay);
    SendMessageW(hints, TTM_SETDELAYTIME, TTDT_AUTOPOP, HintDuration);
    SendMessageW(hints, TTM_SETMAXTIPWIDTH, 0, 400);  // the settings summary has three lines

    const auto add = [&](HWND control, UINT flags, UINT_PTR id, RECT place) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = flags | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = id;
        tool.rect = place;
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        (void)control;
        SendMessageW(hints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    // The speed button has no window: a place on the window's surface.
    add(nullptr, 0, SpeedButton1Tool, SpeedButton1Place);
    std::vector<HWND> windows{window_, controls_.ComboBox1, controls_.Button3, controls_.Button1,
                              controls_.TrackBar1, controls_.ComboBoxEx1, controls_.Panel1, controls_.Button2};
    for (HWND radio : controls_.RadioButtons) windows.push_back(radio);
    // The parts inside the combo boxes get the pointer, not the boxes themselves.
    if (angleEdit_) windows.push_back(angleEdit_);
    if (HWND combo = reinterpret_cast<HWND>(SendMessageW(controls_.ComboBoxEx1, CBEM_GETCOMBOCONTROL, 0, 0))) {
        windows.push_back(combo);
    }
    if (HWND edit = reinterpret_cast<HWND>(SendMessageW(controls_.ComboBoxEx1, CBEM_GETEDITCONTROL, 0, 0))) {
        windows.push_back(edit);
    }
    for (HWND control : windows) add(control, TTF_IDISHWND, reinterpret_cast<UINT_PTR>(control), RECT{});
}

std::string TForm1::HintFor(HWND control) const {
    if (control == controls_.Button1) return button1Hint_;
    if (control == controls_.Button3) return button3Hint_;
    return formHint_;
}

void TForm1::InitialiseMainWindow() {
    random_.seed(environment_.Seed);
    recentPicks_ = InitialRecentPicks(random_);

    state_.ProgramDir = environment_.ProgramDir;
    focusPending_ = true;
    state_.SearchMode = SearchFast;
    state_.CurrentModel = 1;
    state_.Angle = 0;
    state_.RemapChoice = 0;
    state_.Template.clear();

    LoadSettings();

    // Checking runs the button's handler, which sets the same mode.
    CheckRadio(state_.SearchMode - 1);

    pictures_.LoadPictures(state_.ProgramDir,
                           [this](const std::string& message) { ShowMessage(window_, message, ErrorCaption, 0); });

    // The remap list starts with no selection, so setting it always runs
    // ComboBoxEx1Change, which here only recomputes RemapEmpty.
    updatingControls_ = true;
    SetTrackBarPosition(state_.CurrentModel);
    SetRemapIndex(state_.RemapChoice);
    SetAngleText(state_.AngleEmpty ? std::string() : std::to_string(state_.Angle));
    updatingControls_ = false;
}

void TForm1::LoadSettings() {
    const std::string path = SettingsPath(state_.ProgramDir);
    const auto file = platform::ReadProfileFile(path);
    if (!file) ShowMessage(window_, "Файл Settings.ini не найден", ErrorCaption, MB_ICONWARNING);
    const LoadedSettings loaded = korvalen::LoadSettings(file, state_);
    state_ = loaded.State;
    SetWindowPos(window_, nullptr, loaded.Place.Left, loaded.Place.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(window_, &normalPlace_);
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    pictures_.FreePictures();
    SaveSettings();
}

void TForm1::SaveSettings() {
    if (!platform::DirectoryExists(state_.ProgramDir)) {
        ShowMessage(window_, "Каталог удалён!", ErrorCaption, MB_ICONWARNING);
        return;
    }
    const std::string path = SettingsPath(state_.ProgramDir);
    // Foreign sections are kept by editing the file as it is; one that exists
    // but cannot be read is not overwritten with only the program's keys.
    const bool exists = platform::FileExists(path);
    const auto old = exists ? platform::ReadWholeFile(path) : std::optional<std::string>("");
    if (!old) {
        ShowErrorBox(window_, platform::RefusedWrite(path).Message);
        return;
    }
    if (const auto error = platform::ReplaceFile(path, korvalen::SaveSettings(*old, state_, CurrentPlace()))) {
        ShowErrorBox(window_, error->Message);
    }
}

std::optional<WindowPlace> TForm1::CurrentPlace() const {
    if (IsZoomed(window_)) return std::nullopt;  // the file keeps the last normal place
    return WindowPlace{normalPlace_.left, normalPlace_.top};
}

void TForm1::Close() {
    if (!window_) return;
    // The place is taken while the window is still where the user sees it.
    if (IsWindowVisible(window_) && !IsIconic(window_)) GetWindowRect(window_, &normalPlace_);
    ShowWindow(window_, SW_HIDE);
    FormDestroy();
    DestroyWindow(window_);
}

void TForm1::TrackBar1Change() {
    if (!updatingControls_) state_.CurrentModel = TrackBarPosition();
    RedrawModelView();
}

void TForm1::ComboBoxEx1Change() {
    if (!updatingControls_) state_.RemapChoice = RemapIndex();
    state_.RemapEmpty = state_.RemapChoice == RemapNone;
}

void TForm1::ComboBox1Change() {
    const std::string text = AngleText();
    if (text.empty()) {
        state_.AngleEmpty = true;
        return;
    }
    state_.AngleEmpty = false;
    // A half-typed or invalid text leaves the last valid angle in force.
    const auto value = ReadInteger(text);
    if (value && *value >= 0 && *value < 360) state_.Angle = *value;
}

void TForm1::RadioButton1Click() { state_.SearchMode = SearchFast; }
void TForm1::RadioButton2Click() { state_.SearchMode = SearchSlow; }
void TForm1::RadioButton3Click() { state_.SearchMode = SearchAny; }

void TForm1::Button1Click() {
    if (!environment_.PutOnClipboard(window_, BuildClipboardLine(state_, random_))) {
        ShowErrorBox(window_, "Cannot open clipboard");
    }
}

void TForm1::Button1MouseMove() { button1Hint_ = BuildClipboardLine(state_, random_); }

void TForm1::Button2Click() {
    const RandomPick pick = PickRandomModel(state_.SearchMode, state_.CurrentModel, RemapIndex(), recentPicks_, random_);
    SetTrackBarPosition(pick.Model);
    SetRemapIndex(pick.Remap);
}

void TForm1::Button3Click() { EditTemplate(); }

void TForm1::Button3MouseMove() { button3Hint_ = SettingsSummary(state_); }

void TForm1::SpeedButton1Click() { ShowAbout(); }

void TForm1::ShowAbout() { ShowMessage(window_, AboutText(), "О программе", MB_ICONINFORMATION); }

void TForm1::EditTemplate() {
    TemplateTexts texts;
    texts.Template = state_.Template;
    if (!state_.RemapEmpty) texts.Remap = state_.RemapChoice == RemapRandom ? "RND" : std::to_string(state_.RemapChoice);
    if (!state_.AngleEmpty) texts.Angle = std::to_string(state_.Angle);
    const std::optional<TemplateTexts> result = RunTemplateDialog(window_, texts, ModelName(state_.CurrentModel));
    if (!result) return;

    state_.Template = result->Template;
    if (result->Remap.empty()) {
        state_.RemapEmpty = true;
        SetRemapIndex(RemapNone);
    } else {
        // The list follows, and ComboBoxEx1Change takes RemapChoice from it.
        state_.RemapEmpty = false;
        SetRemapIndex(IsRandomRemapText(result->Remap) ? RemapRandom : ReadInteger(result->Remap).value_or(0));
    }
    state_.AngleEmpty = result->Angle.empty();
    if (!result->Angle.empty()) state_.Angle = ReadInteger(result->Angle).value_or(0);
    SetAngleText(result->Angle);
}

void TForm1::SetTrackBarPosition(int position) {
    position = std::clamp(position, 1, static_cast<int>(ModelCount));
    if (position == TrackBarPosition()) return;
    SendMessageW(controls_.TrackBar1, TBM_SETPOS, TRUE, position);
    TrackBar1Change();
}

int TForm1::TrackBarPosition() const {
    return static_cast<int>(SendMessageW(controls_.TrackBar1, TBM_GETPOS, 0, 0));
}

void TForm1::SetRemapIndex(int index) {
    SendMessageW(controls_.ComboBoxEx1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ComboBoxEx1Change();
}

int TForm1::RemapIndex() const { return static_cast<int>(SendMessageW(controls_.ComboBoxEx1, CB_GETCURSEL, 0, 0)); }

void TForm1::CheckRadio(int which) {
    HWND chosen = controls_.RadioButtons[static_cast<std::size_t>(which)];
    const bool wasChecked = SendMessageW(chosen, BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (HWND radio : controls_.RadioButtons) {
        SendMessageW(radio, BM_SETCHECK, radio == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
        // Windows makes only the checked button of a group a tab stop.
        const LONG style = GetWindowLongW(radio, GWL_STYLE);
        SetWindowLongW(radio, GWL_STYLE, radio == chosen ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    if (wasChecked) return;
    switch (which) {
        case 0: RadioButton1Click(); break;
        case 1: RadioButton2Click(); break;
        default: RadioButton3Click(); break;
    }
}

void TForm1::SetAngleText(const std::string& text) {
    // Text set this way sends no edit notification, so ComboBox1Change does not run.
    SetWindowTextW(controls_.ComboBox1, Wide(text).c_str());
}

std::string TForm1::AngleText() const { return Utf8(WindowText(controls_.ComboBox1)); }

bool TForm1::AngleBoxFocused() const {
    HWND focus = GetFocus();
    return focus && (focus == controls_.ComboBox1 || IsChild(controls_.ComboBox1, focus));
}

// Typed text is completed against the items, the completed part selected,
// so typing goes on over it; removing text completes nothing.
void TForm1::CompleteAngleText() {
    if (deletingAngleText_) return;
    const std::wstring typed = WindowText(controls_.ComboBox1);
    if (typed.empty()) return;
    DWORD start = 0, end = 0;
    SendMessageW(controls_.ComboBox1, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end != typed.size()) return;  // typing inside the text
    const LRESULT found =
        SendMessageW(controls_.ComboBox1, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    if (found == CB_ERR) return;
    const LRESULT length = SendMessageW(controls_.ComboBox1, CB_GETLBTEXTLEN, static_cast<WPARAM>(found), 0);
    if (length <= static_cast<LRESULT>(typed.size())) return;
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(controls_.ComboBox1, CB_GETLBTEXT, static_cast<WPARAM>(found), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    SetWindowTextW(controls_.ComboBox1, item.c_str());
    SendMessageW(controls_.ComboBox1, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
}

void TForm1::FormMouseMove(int x, int y) {
    const bool overPicture = x > 0 && x <= pictures_.MaxPictureWidth() && y > 0 && y <= pictures_.PictureBoxHeight();
    formHint_ = overPicture ? ModelCaption(state_) : std::string();
}

bool TForm1::PreviewKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    FormKeyDown(message.wParam);
    return true;
}

bool TForm1::PressFocusedButton(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !window_) return false;
    HWND focus = GetFocus();
    if (!focus || !IsChild(window_, focus) || !IsPushButton(focus)) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

void TForm1::FormKeyDown(WPARAM key) {
    const bool angleBoxFocused = AngleBoxFocused();
    const int before = state_.CurrentModel;
    switch (key) {
        case VK_PRIOR:
            if (!angleBoxFocused && state_.CurrentModel > 1) --state_.CurrentModel;
            break;
        case VK_NEXT:
            if (!angleBoxFocused && state_.CurrentModel < ModelCount) ++state_.CurrentModel;
            break;
        case VK_HOME:
            if (!angleBoxFocused) state_.CurrentModel = 1;
            break;
        case VK_END:
            if (!angleBoxFocused) state_.CurrentModel = ModelCount;
            break;
        case VK_F1: ShowAbout(); return;
        case VK_ESCAPE: ShowWindow(window_, SW_MINIMIZE); return;
        // Letters by virtual-key code, which Windows keeps Latin under any layout.
        case 'A': CheckRadio(2); return;
        case 'F': CheckRadio(0); return;
        case 'S': CheckRadio(1); return;
        case 'R': Button2Click(); return;
        case 'C': Button1Click(); return;
        case 'X': {
            const bool alt = GetKeyState(VK_MENU) < 0;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            const bool control = GetKeyState(VK_CONTROL) < 0;
            if (alt && !shift && !control) Close();
            return;
        }
        default: return;
    }
    if (state_.CurrentModel == before) return;
    updatingControls_ = true;
    SetTrackBarPosition(state_.CurrentModel);
    updatingControls_ = false;
    RedrawModelView();
}

void TForm1::RedrawModelView() {
    if (!window_) return;
    HDC dc = GetDC(window_);
    DrawSurface(dc);
    ReleaseDC(window_, dc);
}

void TForm1::FormPaint(HDC dc) {
    if (focusPending_) {
        SetFocus(controls_.TrackBar1);
        focusPending_ = false;
    }
    DrawSurface(dc);
}

// Drawn off screen and copied at once, so a model change never flickers; the
// window clips its children, so none is painted over.
void TForm1::DrawSurface(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    MemoryDc buffer(dc);
    Bitmap image(CreateCompatibleBitmap(dc, client.right, client.bottom));
    buffer.Select(image.Get());
    HDC surface = buffer.Get();
    FillRect(surface, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawModelBox(surface);

    HGDIOBJ oldFont = SelectObject(surface, font_.Get());
    SetBkMode(surface, OPAQUE);
    SetBkColor(surface, GetSysColor(COLOR_BTNFACE));
    SetTextColor(surface, GetSysColor(COLOR_WINDOWTEXT));
    const std::string_view name = ModelName(state_.CurrentModel);
    const std::wstring wideName(name.begin(), name.end());
    TextOutW(surface, pictures_.MaxPictureWidth() + 10, 10, wideName.c_str(), static_cast<int>(wideName.size()));
    SelectObject(surface, oldFont);
    DrawSpeedButton(surface);

    BitBlt(dc, 0, 0, client.right, client.bottom, surface, 0, 0, SRCCOPY);
}

void TForm1::DrawModelBox(HDC dc) {
    if (!pictures_.Loaded()) return;
    const int boxWidth = pictures_.MaxPictureWidth();
    const int boxHeight = pictures_.PictureBoxHeight();
    Brush grey(CreateSolidBrush(RGB(128, 128, 128)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, grey.Get());
    // From (1, 1) to (boxWidth, boxHeight), the far edges excluded.
    Rectangle(dc, 1, 1, boxWidth, boxHeight);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    const Picture& picture = pictures_.PictureOf(state_.CurrentModel);
    // Centred on the box measured from 0, not from its frame.
    pictures_.Draw(dc, state_.CurrentModel, boxWidth / 2 - picture.Width / 2, boxHeight / 2 - picture.Height / 2);
}

// A flat button: an edge only under the pointer, pressed in while held.
void TForm1::DrawSpeedButton(HDC dc) {
    RECT place = SpeedButton1Place;
    FillRect(dc, &place, GetSysColorBrush(COLOR_BTNFACE));
    if (speedDown_) {
        DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
    } else if (speedHot_) {
        DrawEdge(dc, &place, BDR_RAISEDINNER, BF_RECT);
    }
    HGDIOBJ oldFont = SelectObject(dc, smallFont_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (speedDown_) OffsetRect(&place, 1, 1);
    DrawTextW(dc, L"?", 1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void TForm1::SetSpeedButtonState(bool hot, bool down) {
    if (hot == speedHot_ && down == speedDown_) return;
    speedHot_ = hot;
    speedDown_ = down;
    InvalidateRect(window_, &SpeedButton1Place, FALSE);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

// The panel only holds Button2; what its button reports is the window's.
LRESULT CALLBACK TForm1::PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return SendMessageW(GetParent(panel), message, wParam, lParam);
        default: return DefWindowProcW(panel, message, wParam, lParam);
    }
}

LRESULT CALLBACK TForm1::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    switch (message) {
        case WM_MOUSEMOVE:
            if (control == self->controls_.Button1) self->Button1MouseMove();
            if (control == self->controls_.Button3) self->Button3MouseMove();
            break;
        case WM_KEYDOWN:
            if (control == self->angleEdit_ && wParam == VK_DELETE) self->deletingAngleText_ = true;
            break;
        case WM_CHAR:
            if (control == self->angleEdit_) self->deletingAngleText_ = wParam == VK_BACK;
            break;
        case WM_CUT:
        case WM_CLEAR:
            if (control == self->angleEdit_) self->deletingAngleText_ = true;
            break;
        default: break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            FormPaint(dc);
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // FormPaint covers all of it
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_COMMAND:
            if (lParam) OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_HSCROLL:
            // Every notification the user causes, the end of a drag or key included.
            if (reinterpret_cast<HWND>(lParam) == controls_.TrackBar1) TrackBar1Change();
            return 0;
        case WM_MOUSEMOVE: {
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            FormMouseMove(x, y);
            const POINT at{x, y};
            const bool over = PtInRect(&SpeedButton1Place, at) != 0;
            SetSpeedButtonState(over, speedDown_ && over);
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
            TrackMouseEvent(&leave);
            return 0;
        }
        case WM_MOUSELEAVE:
            if (GetCapture() != window_) SetSpeedButtonState(false, false);
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (PtInRect(&SpeedButton1Place, at)) {
                SetCapture(window_);
                SetSpeedButtonState(true, true);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const bool pressed = speedDown_;
            if (GetCapture() == window_) ReleaseCapture();
            const bool over = PtInRect(&SpeedButton1Place, at) != 0;
            SetSpeedButtonState(over, false);
            if (pressed && over) SpeedButton1Click();
            return 0;
        }
        case WM_NEXTDLGCTL: {
            // The dialog navigation asks the window to move the focus, as a dialog would.
            HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                       : GetNextDlgTabItem(window_, GetFocus(), wParam != 0);
            if (next) {
                SetFocus(next);
                if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
            }
            return 0;
        }
        case WM_ACTIVATE:
            // The focus comes back to the control that had it, as in a dialog.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(window_, focus)) focusWhenInactive_ = focus;
            } else if (focusWhenInactive_ && IsWindow(focusWhenInactive_) && !HIWORD(wParam)) {
                SetFocus(focusWhenInactive_);
                return 0;
            }
            break;
        case WM_WINDOWPOSCHANGED:
            if (IsWindowVisible(window_) && !IsIconic(window_) && !IsZoomed(window_)) {
                GetWindowRect(window_, &normalPlace_);
            }
            break;
        case WM_CLOSE: Close(); return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            // Windows ends the process after this: the choices are kept now.
            if (wParam) FormDestroy();
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::OnCommand(HWND control, WORD code) {
    const auto& c = controls_;
    if (control == c.Button1 && code == BN_CLICKED) return Button1Click();
    if (control == c.Button2 && code == BN_CLICKED) return Button2Click();
    if (control == c.Button3 && code == BN_CLICKED) return Button3Click();
    for (int i = 0; i < 3; ++i) {
        if (control == c.RadioButtons[static_cast<std::size_t>(i)] && code == BN_CLICKED) return CheckRadio(i);
    }
    if (control == c.ComboBoxEx1 && code == CBN_SELCHANGE) return ComboBoxEx1Change();
    if (control == c.ComboBox1) {
        if (code == CBN_EDITCHANGE) {
            CompleteAngleText();
            deletingAngleText_ = false;
            return ComboBox1Change();
        }
        if (code == CBN_SELCHANGE) {
            // The edit box takes the picked item's text only after this notification.
            const LRESULT index = SendMessageW(c.ComboBox1, CB_GETCURSEL, 0, 0);
            if (index == CB_ERR) return;
            wchar_t item[8] = {};
            if (SendMessageW(c.ComboBox1, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= 8) return;
            SendMessageW(c.ComboBox1, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
            SetWindowTextW(c.ComboBox1, item);
            return ComboBox1Change();
        }
    }
}

LRESULT TForm1::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == controls_.Hints && header.code == TTN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header));
        const std::string hint =
            info.uFlags & TTF_IDISHWND ? HintFor(reinterpret_cast<HWND>(header.idFrom)) : std::string("О программе");
        shownHint_ = Wide(hint);
        info.lpszText = shownHint_.data();
        info.hinst = nullptr;
        return 0;
    }
    return 0;
}

void DispatchWindowMessage(TForm1& form, MSG& message) {
    // Every key reaches FormKeyDown first and then goes on as usual.
    if (form.PreviewKey(message) && !form.Alive()) return;
    if (form.PressFocusedButton(message)) return;
    if (form.Alive() && IsDialogMessageW(form.Handle(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMainWindow(WindowEnvironment environment) {
    TForm1 form(std::move(environment));
    if (!form.Alive()) return 0;
    form.Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchWindowMessage(form, message);
    return 0;
}

}  // namespace korvalen::ui::win32
