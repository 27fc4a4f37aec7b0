#include "ui/win32/main_window.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <future>
#include <system_error>

#include "core/catalogue.h"
#include "ui/accessible_names.h"
#include "ui/template_dialog_logic.h"
#include "ui/win32/accessibility.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/dialog_navigation.h"
#include "ui/win32/hints.h"
#include "ui/win32/message_box.h"
#include "ui/win32/remap_images.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/template_dialog.h"
#include "ui/win32/text.h"
#include "ui/win32/work_area.h"
#include "ui/window_place.h"

namespace korvalen::ui::win32 {
namespace {

constexpr wchar_t WindowClass[] = L"KorvalenTForm1";
constexpr wchar_t PanelClass[] = L"KorvalenPanel";
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_TOPMOST;
constexpr UINT_PTR SpeedButton1Tool = 1;
constexpr int RemapVisibleItems = RemapListDropDown.VisibleItems;
constexpr int ItemHeight = RemapListDropDown.ItemHeight;
constexpr UINT CreateHintsMessage = WM_APP + 1;
constexpr UINT DecodeAheadMessage = WM_APP + 2;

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

HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, int x,
           int y, int width, int height, int id, HFONT font) {
    HWND control = CreateWindowExW(
        exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, width, height,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The described control, with its caption and place; extraHeight is what a
// combo box adds for its dropped list, inset what its parent's edge takes.
HWND Described(HWND parent, std::string_view name, const wchar_t* windowClass, DWORD style, DWORD exStyle,
               int id, HFONT font, int extraHeight = 0, int inset = 0) {
    const ControlLayout& described = MainWindowLayout.Control(name);
    const ControlRect& place = described.Place;
    return Child(parent, windowClass, Wide(described.Caption).c_str(), style, exStyle, place.X - inset,
                 place.Y - inset, place.Width, place.Height + extraHeight, id, font);
}

}  // namespace

bool RegisterWindowClasses(HINSTANCE instance) {
    static const bool registered = [instance] {
        INITCOMMONCONTROLSEX controls{
            sizeof controls, ICC_BAR_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);

        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.style = CS_HREDRAW | CS_VREDRAW;
        form.lpfnWndProc = &TForm1::WindowProc;
        form.hInstance = instance;
        form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(KORVALEN_ICON));
        form.hIconSm =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KORVALEN_ICON), IMAGE_ICON, 16, 16, 0));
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

TForm1::TForm1(WindowEnvironment environment)
    : environment_(std::move(environment)),
      logic_(*this, pictures_, std::make_unique<PlatformSettingsStore>(), environment_.ProgramDir,
             environment_.Seed) {
    if (!environment_.PutOnClipboard) environment_.PutOnClipboard = win32::PutOnClipboard;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // First, on this thread: the window's DLLs are loaded by their first call,
    // and this thread is the one that owns the desktop's windows.
    RegisterWindowClasses(instance);
    // Reading the pictures and drawing the swatches touch no window: they run
    // beside the making of the window and its controls, which they would
    // otherwise delay by about as long again.
    pictures_.StartReading(environment_.ProgramDir);
    std::future<HIMAGELIST> remapImages;
    try {
        remapImages = std::async(std::launch::async, CreateRemapImages);
    } catch (const std::system_error&) {
    }
    RECT outer{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&outer, WindowStyle, FALSE, WindowExStyle);
    window_ = CreateWindowExW(WindowExStyle, WindowClass, Wide(MainWindowLayout.Title).c_str(), WindowStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                              outer.bottom - outer.top, nullptr, nullptr, instance, this);
    if (!window_) {
        if (remapImages.valid()) remapImages_ = remapImages.get();
        return;
    }
    // Only the close box: no size, minimise or maximise in the window menu.
    if (HMENU menu = GetSystemMenu(window_, FALSE)) {
        for (const UINT command : {UINT{SC_SIZE}, UINT{SC_MINIMIZE}, UINT{SC_MAXIMIZE}, UINT{SC_RESTORE}})
            DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    GetWindowRect(window_, &normalPlace_);
    remapImages_ = remapImages.valid() ? remapImages.get() : CreateRemapImages();
    CreateControls();
    logic_.InitialiseMainWindow();
}

TForm1::~TForm1() {
    if (window_) {
        logic_.FormDestroy();
        DestroyWindow(window_);
    }
    if (remapImages_) ImageList_Destroy(remapImages_);
}

void TForm1::Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // A hint shows only after the pointer has rested half a second, so the
    // tooltip is made once the window is on the screen, not before.
    PostMessageW(window_, CreateHintsMessage, 0, 0);
    // The pictures a key away, once the first paint is done.
    PostMessageW(window_, DecodeAheadMessage, 0, 0);
}

void TForm1::CreateControls() {
    // The window's font is made before its controls, which take it as they are made.
    font_ = MakeFont(WindowFont);
    speedButton_.MakeFont();
    HFONT font = font_.Get();

    // Made in tab order, which is the order Tab walks them.
    auto& c = controls_;
    angleBox_.Create(window_, IdComboBox1, font);
    c.ComboBox1 = angleBox_.Box();

    c.Button3 =
        Described(window_, "Button3", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, IdButton3, font);
    c.Button1 =
        Described(window_, "Button1", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, IdButton1, font);

    c.TrackBar1 = Described(window_, "TrackBar1", TRACKBAR_CLASSW,
                            TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP,
                            0, IdTrackBar1, font);
    const SliderLayout& slider = TrackBar1Slider;
    SendMessageW(c.TrackBar1, TBM_SETRANGE, FALSE, MAKELPARAM(slider.Minimum, slider.Maximum));
    SendMessageW(c.TrackBar1, TBM_SETPAGESIZE, 0, slider.PageStep);
    SendMessageW(c.TrackBar1, TBM_SETLINESIZE, 0, slider.LineStep);
    SendMessageW(c.TrackBar1, TBM_SETTICFREQ, static_cast<WPARAM>(slider.TickEvery), 0);
    SendMessageW(c.TrackBar1, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(slider.ThumbLength), 0);
    SendMessageW(c.TrackBar1, TBM_SETPOS, TRUE, slider.Position);

    c.ComboBoxEx1 =
        Described(window_, "ComboBoxEx1", WC_COMBOBOXEXW, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                  0, IdComboBoxEx1, font, RemapVisibleItems * ItemHeight + 2);
    SendMessageW(c.ComboBoxEx1, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(remapImages_));
    for (int index = 0; index < RemapItemCount; ++index) {
        std::wstring caption = Wide(RemapItemCaption(index));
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
        // Wine's list drops as tall as the box was made, less its own field,
        // and cuts the eleventh item: the list is sized as it drops.
        COMBOBOXINFO remapInfo{};
        remapInfo.cbSize = sizeof remapInfo;
        if (GetComboBoxInfo(combo, &remapInfo)) remapList_ = remapInfo.hwndList;
    }
    // No selection until the settings give one.
    SendMessageW(c.ComboBoxEx1, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);

    const std::string_view radios[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    for (int i = 0; i < 3; ++i) {
        // Only the checked one becomes a tab stop (CheckRadio).
        c.RadioButtons[static_cast<std::size_t>(i)] =
            Described(window_, radios[i], WC_BUTTONW, BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0,
                      IdRadioButton1 + i, font);
    }

    // Made last, so it lies under the radio buttons, and clipped by them.
    c.Panel1 = Described(window_, "Panel1", PanelClass, WS_GROUP | WS_CLIPCHILDREN,
                         WS_EX_STATICEDGE | WS_EX_CONTROLPARENT, IdPanel1, font);
    SetWindowLongPtrW(c.Panel1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The edge takes a pixel on each side inside the panel's 150 x 97.
    c.Button2 = Described(c.Panel1, "Button2", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
                          IdButton2, font, 0, 1);

    for (HWND control : {c.Button1, c.Button3})
        SetWindowSubclass(control, &TForm1::ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    // The remap list's edit box and combo box take its keys; its dropped
    // list is sized as it drops.
    for (HWND part :
         {reinterpret_cast<HWND>(SendMessageW(c.ComboBoxEx1, CBEM_GETEDITCONTROL, 0, 0)),
          reinterpret_cast<HWND>(SendMessageW(c.ComboBoxEx1, CBEM_GETCOMBOCONTROL, 0, 0)), remapList_}) {
        if (part) SetWindowSubclass(part, &TForm1::ControlProc, 3, reinterpret_cast<DWORD_PTR>(this));
    }
    NameForScreenReaders();
}

void TForm1::NameForScreenReaders() {
    const auto text = [](std::string_view utf8) { return [wide = Wide(utf8)] { return wide; }; };
    const auto& c = controls_;
    const std::pair<std::string_view, HWND> named[] = {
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
    for (const auto& [name, control] : named) {
        const ControlLayout& described = MainWindowLayout.Control(name);
        AccessibleTexts texts{text(AccessibleName(MainWindowLayout, name)), {}, {}};
        if (const std::string description = AccessibleDescription(described); !description.empty())
            texts.Description = text(description);
        if (control == c.Button1 || control == c.Button3) {
            const HintOf hint = control == c.Button1 ? HintOf::Button1 : HintOf::Button3;
            texts.Description = [this, hint] { return Wide(logic_.HintNow(hint)); };
        }
        if (control == c.TrackBar1) {
            // The position as the model it chooses, which the hint over the picture shows.
            texts.Value = texts.Description = [this] { return Wide(logic_.HintNow(HintOf::Form)); };
        }
        // The focus sits in a list's edit box (in the extended list's combo
        // box), where a screen reader asks.
        if (control == c.ComboBox1 || control == c.ComboBoxEx1) {
            for (HWND part = GetWindow(control, GW_CHILD); part; part = GetWindow(part, GW_CHILD))
                NameAccessible(part, {texts.Name, {}, {}});
        }
        NameAccessible(control, std::move(texts));
    }
    // Drawn on the window's surface: the picture box with the identifier beside
    // it, and the "?" button.
    const ControlLayout& about = MainWindowLayout.Control("SpeedButton1");
    AccessibleElement picture{[this] { return Wide(ModelName(logic_.State().CurrentModel)); },
                              [this] { return Wide(logic_.HintNow(HintOf::Form)); },
                              [this] {
                                  const PictureBoxSize box = pictures_.Box();
                                  return RECT{0, 0, box.MaxPictureWidth + 1, box.PictureBoxHeight + 1};
                              },
                              ROLE_SYSTEM_GRAPHIC};
    AccessibleElement speedButton{text(AccessibleName(MainWindowLayout, about.Name)),
                                  text(AccessibleDescription(about)), [] { return SpeedButton::Place; },
                                  ROLE_SYSTEM_PUSHBUTTON};
    NameAccessible(window_, {}, {std::move(picture), std::move(speedButton)});
}

void TForm1::CreateHints() {
    if (controls_.Hints) return;
    HWND hints = CreateHintWindow(window_);
    controls_.Hints = hints;
    if (!hints) return;
    // The speed button has no window: a place on the window's surface.
    AddPlaceHint(hints, window_, SpeedButton1Tool, SpeedButton::Place);
    std::vector<HWND> windows{window_,           controls_.ComboBox1, controls_.Button3,
                              controls_.Button1, controls_.TrackBar1, controls_.ComboBoxEx1,
                              controls_.Panel1,  controls_.Button2};
    for (HWND radio : controls_.RadioButtons) windows.push_back(radio);
    // The parts inside the combo boxes get the pointer, not the boxes themselves.
    if (angleBox_.Edit()) windows.push_back(angleBox_.Edit());
    if (HWND combo =
            reinterpret_cast<HWND>(SendMessageW(controls_.ComboBoxEx1, CBEM_GETCOMBOCONTROL, 0, 0))) {
        windows.push_back(combo);
    }
    if (HWND edit = reinterpret_cast<HWND>(SendMessageW(controls_.ComboBoxEx1, CBEM_GETEDITCONTROL, 0, 0))) {
        windows.push_back(edit);
    }
    for (HWND control : windows) AddWindowHint(hints, window_, control, LPSTR_TEXTCALLBACKW);
}

std::string TForm1::HintFor(HWND control) const {
    if (control == controls_.Button1) return button1Hint_;
    if (control == controls_.Button3) return button3Hint_;
    return formHint_;
}

void TForm1::MoveWindow(WindowPlace place) {
    // A place saved on a larger screen, or before the scaling changed, may
    // leave the window partly or wholly out of reach: the whole frame is
    // kept within the work area of the screen it lands on.
    RECT frame{};
    GetWindowRect(window_, &frame);
    OffsetRect(&frame, place.Left - frame.left, place.Top - frame.top);
    const ScreenRect fitted = FitIntoWorkArea(ScreenRectOf(frame), WorkAreaOf(ScreenRectOf(frame)));
    place = WindowPlace{fitted.Left, fitted.Top};
    SetWindowPos(window_, nullptr, place.Left, place.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(window_, &normalPlace_);
}

std::optional<WindowPlace> TForm1::CurrentPlace() const {
    if (IsZoomed(window_)) return std::nullopt;  // the file keeps the last normal place
    return WindowPlace{normalPlace_.left, normalPlace_.top};
}

void TForm1::Minimise() {
    ShowWindow(window_, SW_MINIMIZE);
}

void TForm1::Close() {
    if (!window_) return;
    // The place is taken while the window is still where the user sees it.
    if (IsWindowVisible(window_) && !IsIconic(window_)) GetWindowRect(window_, &normalPlace_);
    ShowWindow(window_, SW_HIDE);
    logic_.FormDestroy();
    DestroyWindow(window_);
}

void TForm1::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    win32::ShowMessage(window_, text, caption, icon);
}

void TForm1::ShowErrorBox(std::string_view message) {
    win32::ShowErrorBox(window_, message);
}

bool TForm1::PutOnClipboard(std::string_view line) {
    return environment_.PutOnClipboard(window_, line);
}

void TForm1::RunTemplateDialog(TemplateDialogLogic& dialog) {
    TForm2(window_, dialog).ShowModal();
}

void TForm1::SetHint(HintOf control, std::string_view text) {
    switch (control) {
        case HintOf::Form: formHint_ = text; break;
        case HintOf::Button1: button1Hint_ = text; break;
        case HintOf::Button3: button3Hint_ = text; break;
    }
}

void TForm1::FocusTrackBar() {
    SetFocus(controls_.TrackBar1);
}

void TForm1::SetTrackBarPosition(std::int32_t position) {
    position = std::clamp(position, std::int32_t{1}, ModelCount);
    if (position == TrackBarPosition()) return;
    SendMessageW(controls_.TrackBar1, TBM_SETPOS, TRUE, position);
    logic_.TrackBar1Change(position);
}

int TForm1::TrackBarPosition() const {
    return static_cast<int>(SendMessageW(controls_.TrackBar1, TBM_GETPOS, 0, 0));
}

void TForm1::SetRemapIndex(std::int32_t index) {
    reportedRemap_ = index;  // the logic runs ComboBoxEx1Change itself
    SendMessageW(controls_.ComboBoxEx1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The list tells of a new item in more ways than one (and Wine's edit box of
// the list moves the item on the arrow keys without telling at all), so each
// of them looks at the item the list shows: a new one runs ComboBoxEx1Change
// once, the same one nothing.
void TForm1::FollowRemapList() {
    const std::int32_t index = RemapIndex();
    if (index < 0 || index == reportedRemap_) return;
    reportedRemap_ = index;
    ++remapChangesReported_;
    logic_.ComboBoxEx1Change(index);
}

// Eleven whole items of the list's own item height, however the list
// reckons its drop: dropped upwards, its bottom stays at the box.
void TForm1::FitRemapDropDown(HWND list, WINDOWPOS& place) const {
    if (place.flags & SWP_NOSIZE) return;
    RECT frame{};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(list, GWL_EXSTYLE)));
    const int items = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    if (items <= 0) return;
    const int height = RemapVisibleItems * items + static_cast<int>(frame.bottom - frame.top);
    RECT box{};
    GetWindowRect(controls_.ComboBoxEx1, &box);
    if (place.y < box.top) place.y += place.cy - height;
    place.cy = height;
}

std::int32_t TForm1::RemapIndex() const {
    return static_cast<int>(SendMessageW(controls_.ComboBoxEx1, CB_GETCURSEL, 0, 0));
}

void TForm1::CheckRadioButton(std::int32_t searchMode) {
    const int which = std::clamp(searchMode, std::int32_t{1}, std::int32_t{3}) - 1;
    HWND chosen = controls_.RadioButtons[static_cast<std::size_t>(which)];
    // An automatic radio button is already checked when it reports the
    // user's click, so what was checked is remembered here.
    const bool wasChecked = checkedRadio_ == which;
    checkedRadio_ = which;
    for (HWND radio : controls_.RadioButtons) {
        SendMessageW(radio, BM_SETCHECK, radio == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG style = GetWindowLongW(radio, GWL_STYLE);
        SetWindowLongW(radio, GWL_STYLE,
                       RadioButtonTabStop(radio == chosen) ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    if (wasChecked) return;
    switch (which) {
        case 0: logic_.RadioButton1Click(); break;
        case 1: logic_.RadioButton2Click(); break;
        default: logic_.RadioButton3Click(); break;
    }
}

void TForm1::SetAngleText(std::string_view text) {
    angleBox_.SetText(text);
}

bool TForm1::PreviewKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    FormKeyDown(message.wParam);
    return true;
}

bool TForm1::PressFocusedButton(const MSG& message) {
    return DialogNavigation::PressFocusedButton(window_, message);
}

void TForm1::FormKeyDown(WPARAM key) {
    const unsigned modifiers = (GetKeyState(VK_SHIFT) < 0 ? ModShift : 0u) |
                               (GetKeyState(VK_CONTROL) < 0 ? ModCtrl : 0u) |
                               (GetKeyState(VK_MENU) < 0 ? ModAlt : 0u) |
                               (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0 ? ModWin : 0u);
    // Letters come by virtual-key code, which Windows keeps Latin under any layout.
    logic_.FormKeyDown(static_cast<std::uint16_t>(key), modifiers,
                       angleBox_.Focused() ? Focused::AngleBox : Focused::Other);
}

void TForm1::RedrawModelView() {
    ++redrawRequests_;
    if (window_) InvalidateRect(window_, nullptr, FALSE);
    if (logic_.State().CurrentModel != announcedModel_) {
        announcedModel_ = logic_.State().CurrentModel;
        AnnounceValue(controls_.TrackBar1);
        AnnounceElementName(window_, 0);
    }
}

// Drawn off screen and copied at once, so a model change never flickers; the
// window clips its children, so none is painted over.
void TForm1::DrawSurface(HDC dc, const ModelView& view) {
    RECT client{};
    GetClientRect(window_, &client);
    MemoryDc buffer(dc);
    Bitmap image(CreateCompatibleBitmap(dc, client.right, client.bottom));
    buffer.Select(image.Get());
    HDC surface = buffer.Get();
    FillRect(surface, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawModelBox(surface, view);

    HGDIOBJ oldFont = SelectObject(surface, font_.Get());
    SetBkMode(surface, OPAQUE);
    SetBkColor(surface, GetSysColor(COLOR_BTNFACE));
    SetTextColor(surface, GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring wideName(view.Name.begin(), view.Name.end());
    TextOutW(surface, view.NameAt.X, view.NameAt.Y, wideName.c_str(), static_cast<int>(wideName.size()));
    SelectObject(surface, oldFont);
    speedButton_.Draw(surface);

    BitBlt(dc, 0, 0, client.right, client.bottom, surface, 0, 0, SRCCOPY);
}

void TForm1::DrawModelBox(HDC dc, const ModelView& view) {
    if (!view.Box) return;
    Brush grey(CreateSolidBrush(RGB(PictureBoxFill.Red, PictureBoxFill.Green, PictureBoxFill.Blue)));
    Pen frame(CreatePen(PS_SOLID, 1, RGB(PictureBoxFrame.Red, PictureBoxFrame.Green, PictureBoxFrame.Blue)));
    HGDIOBJ oldPen = SelectObject(dc, frame.Get());
    HGDIOBJ oldBrush = SelectObject(dc, grey.Get());
    Rectangle(dc, view.Box->Left, view.Box->Top, view.Box->Right, view.Box->Bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    pictures_.Draw(dc, view.Model, view.PictureAt.X, view.PictureAt.Y);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

// The panel only holds Button2; what its button reports is the window's.
LRESULT CALLBACK TForm1::PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC: return SendMessageW(GetParent(panel), message, wParam, lParam);
        default: return DefWindowProcW(panel, message, wParam, lParam);
    }
}

LRESULT CALLBACK TForm1::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    if (control == self->remapList_ && message == WM_WINDOWPOSCHANGING) {
        self->FitRemapDropDown(control, *reinterpret_cast<WINDOWPOS*>(lParam));
    } else if (message == WM_KEYDOWN && IsChild(self->controls_.ComboBoxEx1, control)) {
        // The item the list shows once the key has moved it.
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        self->FollowRemapList();
        return result;
    }
    switch (message) {
        case WM_MOUSEMOVE:
            if (control == self->controls_.Button1) self->logic_.Button1MouseMove();
            if (control == self->controls_.Button3) self->logic_.Button3MouseMove();
            break;
        default: break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(); return 0;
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
            if (reinterpret_cast<HWND>(lParam) == controls_.TrackBar1)
                logic_.TrackBar1Change(TrackBarPosition());
            return 0;
        case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_MOUSELEAVE: speedButton_.OnMouseLeave(window_); return 0;
        case WM_LBUTTONDOWN:
            speedButton_.OnButtonDown(window_, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP: OnLeftButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_NEXTDLGCTL: DialogNavigation::NextControl(window_, wParam, lParam); return 0;
        case WM_ACTIVATE:
            if (navigation_.OnActivate(window_, wParam)) return 0;
            break;
        case WM_WINDOWPOSCHANGED: KeepNormalPlace(); break;
        case CreateHintsMessage: CreateHints(); return 0;
        case DecodeAheadMessage: pictures_.DecodeAhead(); return 0;
        case WM_CLOSE: Close(); return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            // Windows ends the process after this: the choices are kept now.
            if (wParam) logic_.FormDestroy();
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    DrawSurface(dc, logic_.FormPaint());
    EndPaint(window_, &paint);
}

void TForm1::OnMouseMove(int x, int y) {
    logic_.FormMouseMove(x, y);
    speedButton_.OnMouseMove(window_, POINT{x, y});
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
    TrackMouseEvent(&leave);
}

void TForm1::OnLeftButtonUp(int x, int y) {
    if (speedButton_.OnButtonUp(window_, POINT{x, y})) logic_.SpeedButton1Click();
}

void TForm1::KeepNormalPlace() {
    if (IsWindowVisible(window_) && !IsIconic(window_) && !IsZoomed(window_))
        GetWindowRect(window_, &normalPlace_);
}

void TForm1::OnCommand(HWND control, WORD code) {
    const auto& c = controls_;
    if (control == c.Button1 && code == BN_CLICKED) return logic_.Button1Click();
    if (control == c.Button2 && code == BN_CLICKED) return logic_.Button2Click();
    if (control == c.Button3 && code == BN_CLICKED) return logic_.Button3Click();
    for (int i = 0; i < 3; ++i) {
        if (control == c.RadioButtons[static_cast<std::size_t>(i)] && code == BN_CLICKED)
            return CheckRadioButton(i + 1);
    }
    if (control == c.ComboBoxEx1 && (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP)) {
        return FollowRemapList();
    }
    if (control == c.ComboBox1) {
        if (const auto text = angleBox_.OnCommand(code)) logic_.ComboBox1Change(*text);
    }
}

LRESULT TForm1::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == controls_.Hints && header.code == TTN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header));
        const std::string hint = info.uFlags & TTF_IDISHWND
                                     ? HintFor(reinterpret_cast<HWND>(header.idFrom))
                                     : std::string(MainWindowLayout.Control("SpeedButton1").Hint);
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
