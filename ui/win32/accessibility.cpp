/*
 * Gives a window's accessible object extra texts, and drawn elements that a screen reader can
 * find, by subclassing the window. When a tool sends WM_GETOBJECT for the client object, the
 * subclass wraps Windows' standard object in an AnnotatedAccessible. The wrapper answers with the
 * given texts and treats each element as a child numbered after the real child windows, and hands
 * every other question to the standard object. An Annotation holding the texts and elements is
 * shared by reference count between the subclass and each wrapper handed out. WM_NCDESTROY empties
 * the Annotation and drops the window's hold on it, and a map from window to Annotation lets
 * AnnounceElementName find an element's child id.
 */
#include "ui/win32/accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <utility>

namespace korvalen::ui::win32 {
namespace {

// Together with AnnotatedProc, names this subclass when it is set and when it is removed.
constexpr UINT_PTR AccessibleSubclass = 34;
// The interfaces by __uuidof, not by IID_IAccessible and friends: mingw-w64's
// import library of oleacc.dll gives IID_IAccessible as a function, whose
// code then passes for the GUID.

// Shared by the window and the objects handed out for it, which a tool may
// hold after the window is gone; the last of them frees it.
struct Annotation {
    AccessibleTexts Texts;
    std::vector<AccessibleElement> Elements;
    // The child windows as the last tool was told them: the elements' ids
    // follow them.
    LONG FirstElementId = 0;
    // Starts at 1 for the window's own hold, which WM_NCDESTROY drops; each AnnotatedAccessible
    // adds one more.
    LONG Holders = 1;

    // Whichever holder goes last, the window or a wrapper a tool kept, deletes the annotation.
    void Release() {
        if (--Holders == 0) delete this;
    }
};

// The windows with elements, for their announcements; of the one UI thread.
std::map<HWND, Annotation*>& WithElements() {
    // Holds only windows given elements; an entry is erased at the window's WM_NCDESTROY, before
    // its annotation is released.
    static std::map<HWND, Annotation*> windows;
    return windows;
}

// A VT_I4 child of CHILDID_SELF asks about the window itself, not about a child window or an
// element.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// An empty function gives an empty string; a null BSTR counts as out of memory only when there
// were characters to copy.
HRESULT Answer(const std::function<std::wstring()>& text, BSTR* out) {
    if (!out) return E_POINTER;
    const std::wstring value = text ? text() : std::wstring();
    *out = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    return *out || value.empty() ? S_OK : E_OUTOFMEMORY;
}

// Counts only direct child windows, walking from GW_CHILD through GW_HWNDNEXT. With three children
// the result is 3, so the first element's id would be 4.
LONG ChildWindowCount(HWND window) {
    LONG count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
    return count;
}

// Windows' own object for the window, with the annotation's texts and
// element in front of it; everything else is the standard object's.
class AnnotatedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard, which the destructor releases, and adds a
    // hold on the annotation so it outlives the window if needed.
    AnnotatedAccessible(IAccessible* standard, HWND window, Annotation& annotation)
        : standard_(standard), window_(window), annotation_(annotation) {
        ++annotation_.Holders;
    }
    AnnotatedAccessible(const AnnotatedAccessible&) = delete;
    AnnotatedAccessible& operator=(const AnnotatedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        // Answers as itself only for these three interfaces, so a tool that asks for IAccessible
        // always reaches the overrides below.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The standard object's list of children holds only the child
        // windows: without it, a tool walks them by number, elements too.
        if (id == __uuidof(IEnumVARIANT) && !annotation_.Elements.empty()) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // IOleWindow and the like: the standard object's own.
        return standard_->QueryInterface(id, out);
    }
    // Interlocked, because COM may call from whatever thread the tool's calls arrive on.
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, badArgument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    // Tells the tool the standard count plus the elements, and records where the elements start.
    // For example, 2 child windows and 3 elements give a count of 5, with the elements as ids 3, 4
    // and 5.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        const HRESULT result = standard_->get_accChildCount(count);
        if (SUCCEEDED(result) && count) {
            annotation_.FirstElementId = *count + 1;
            *count += static_cast<LONG>(annotation_.Elements.size());
        }
        return result;
    }
    // An element has no IDispatch of its own; S_FALSE with a null object tells the tool to ask
    // this object again with the element's child id.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (IsElement(child)) {
            if (!out) return E_POINTER;
            *out = nullptr;
            return S_FALSE;  // an element, not an object of its own
        }
        return standard_->get_accChild(child, out);
    }
    // An element's own name comes first, then the window's name if one was given; otherwise the
    // standard object answers.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (const AccessibleElement* element = ElementOf(child)) return Answer(element->Name, out);
        if (IsSelf(child) && annotation_.Texts.Name) return Answer(annotation_.Texts.Name, out);
        return standard_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (IsElement(child)) return Empty(out);
        if (IsSelf(child) && annotation_.Texts.Value) return Answer(annotation_.Texts.Value, out);
        return standard_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (const AccessibleElement* element = ElementOf(child)) return Answer(element->Description, out);
        if (IsSelf(child) && annotation_.Texts.Description) return Answer(annotation_.Texts.Description, out);
        return standard_->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (const AccessibleElement* element = ElementOf(child)) {
            if (!out) return E_POINTER;
            out->vt = VT_I4;
            out->lVal = element->Role;
            return S_OK;
        }
        return standard_->get_accRole(child, out);
    }
    // Elements are always read-only, and they are invisible whenever the window itself is hidden.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (IsElement(child)) {
            if (!out) return E_POINTER;
            out->vt = VT_I4;
            out->lVal = STATE_SYSTEM_READONLY | (IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE);
            return S_OK;
        }
        return standard_->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (IsElement(child)) return Empty(out);
        return standard_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (IsElement(child)) return S_FALSE;
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (IsElement(child)) return Empty(out);
        return standard_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return standard_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return standard_->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (IsElement(child)) return Empty(out);
        return standard_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        if (IsElement(child)) return S_FALSE;
        return standard_->accSelect(flags, child);
    }
    // Place is in client coordinates, so its corner is moved to the screen. An element with no
    // Place function reports a zero-sized box at the client origin.
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (const AccessibleElement* element = ElementOf(child)) {
            if (!left || !top || !width || !height) return E_POINTER;
            const RECT place = element->Place ? element->Place() : RECT{};
            POINT corner{place.left, place.top};
            ClientToScreen(window_, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = place.right - place.left;
            *height = place.bottom - place.top;
            return S_OK;
        }
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (IsElement(start)) return S_FALSE;
        return standard_->accNavigate(direction, start, end);
    }
    // Elements are looked for only when the standard object puts the point on the window itself
    // rather than on a child window. Where elements overlap, the last one in the list wins,
    // because the loop keeps overwriting lVal.
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        const HRESULT result = standard_->accHitTest(x, y, out);
        if (result != S_OK || !out || out->vt != VT_I4 || out->lVal != CHILDID_SELF) return result;
        POINT at{x, y};
        ScreenToClient(window_, &at);
        const LONG first = FirstElementId();
        for (std::size_t index = 0; index < annotation_.Elements.size(); ++index) {
            const AccessibleElement& element = annotation_.Elements[index];
            const RECT place = element.Place ? element.Place() : RECT{};
            if (PtInRect(&place, at)) out->lVal = first + static_cast<LONG>(index);
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (IsElement(child)) return DISP_E_MEMBERNOTFOUND;
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that only Release deletes the object. It drops the standard object's reference
    // and this wrapper's hold on the annotation.
    ~AnnotatedAccessible() {
        standard_->Release();
        annotation_.Release();
    }

    // Asks the standard object again on each lookup, so element ids follow child windows that are
    // added or removed. It also stores the result for AnnounceElementName.
    LONG FirstElementId() const {
        LONG count = 0;
        standard_->get_accChildCount(&count);
        return annotation_.FirstElementId = count + 1;
    }
    // For example, with 2 child windows the ids start at 3, so child 4 is element 1 and child 2 (a
    // window) is none. CHILDID_SELF is never an element.
    const AccessibleElement* ElementOf(const VARIANT& child) const {
        if (annotation_.Elements.empty() || child.vt != VT_I4 || child.lVal == CHILDID_SELF) return nullptr;
        const LONG index = child.lVal - FirstElementId();
        if (index < 0 || index >= static_cast<LONG>(annotation_.Elements.size())) return nullptr;
        return &annotation_.Elements[static_cast<std::size_t>(index)];
    }
    bool IsElement(const VARIANT& child) const { return ElementOf(child) != nullptr; }
    // S_FALSE with a null string means the element has no such property; it is not an error.
    static HRESULT Empty(BSTR* out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_FALSE;
    }

    // The creator's reference; LresultFromObject adds the tool's own.
    LONG references_ = 1;
    IAccessible* standard_;
    HWND window_;
    Annotation& annotation_;
};

// data is the Annotation passed to SetWindowSubclass, still held by the window until WM_NCDESTROY.
LRESULT CALLBACK AnnotatedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    auto* annotation = reinterpret_cast<Annotation*>(data);
    // Only the client object is wrapped; requests for other object ids, such as the window's
    // frame, go on unchanged.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // The object crosses to the tool's process through COM, which this
        // thread then needs; a second call only counts.
        static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        static_cast<void>(com);
        IAccessible* standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard))) &&
            standard) {
            // The new wrapper adds a hold on the annotation and takes over the standard object's
            // reference.
            auto* annotated = new AnnotatedAccessible(standard, window, *annotation);
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, annotated);
            // LresultFromObject has taken its own reference for the tool, so dropping the
            // creator's one leaves the tool the only owner.
            annotated->Release();
            return result;
        }
    }
    // The subclass is removed before the message is passed on, so that no later message reaches
    // this procedure with an annotation that may be gone.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &AnnotatedProc, AccessibleSubclass);
        // An object a tool still holds answers with nothing from now on.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        annotation->Elements.clear();
        annotation->Texts = {};
        WithElements().erase(window);
        // The window's hold; the annotation lives on while any wrapper a tool kept still refers to
        // it.
        annotation->Release();
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Texts only: with no elements, the window never enters the announcement map.
void NameAccessible(HWND window, AccessibleTexts texts) {
    NameAccessible(window, std::move(texts), {});
}

void NameAccessible(HWND window, AccessibleTexts texts, std::vector<AccessibleElement> elements) {
    if (!window) return;
    // Holders starts at 1 here, for the window.
    auto* annotation = new Annotation{std::move(texts), std::move(elements)};
    if (!SetWindowSubclass(window, &AnnotatedProc, AccessibleSubclass,
                           reinterpret_cast<DWORD_PTR>(annotation))) {
        // The only hold, so this deletes the annotation again.
        annotation->Release();
        return;
    }
    // Only windows with elements are announced by element, so only they are recorded.
    if (!annotation->Elements.empty()) WithElements()[window] = annotation;
}

// Does nothing for a window without elements or for an index past the list. If no tool has counted
// the children yet, the first id comes from the child windows, as get_accChildCount would give it.
void AnnounceElementName(HWND window, std::size_t element) {
    const auto found = WithElements().find(window);
    if (found == WithElements().end()) return;
    const Annotation* annotation = found->second;
    if (element >= annotation->Elements.size()) return;
    const LONG first = annotation->FirstElementId ? annotation->FirstElementId : ChildWindowCount(window) + 1;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, first + static_cast<LONG>(element));
}

void AnnounceValue(HWND window) {
    // CHILDID_SELF, because the value belongs to the window, not to a child or an element.
    if (window) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace korvalen::ui::win32
