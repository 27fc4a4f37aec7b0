/*
 * Copies a UTF-8 line to the clipboard as code page 1251 text tagged with a Russian locale, using
 * two scope guards: OpenedClipboard closes the clipboard on every return, and GlobalBlock frees
 * its memory unless the clipboard took it.
 */
#include "ui/win32/clipboard.h"

#include <cstring>
#include <string>

#include "core/cp1251.h"

namespace korvalen::ui::win32 {
namespace {

// The global block the clipboard takes over once SetClipboardData succeeds.
class GlobalBlock {
public:
    explicit GlobalBlock(std::size_t size) : block_(GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~GlobalBlock() {
        if (block_) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    bool Fill(const void* bytes, std::size_t size) {
        if (!block_) return false;
        void* target = GlobalLock(block_);
        if (!target) return false;
        std::memcpy(target, bytes, size);
        GlobalUnlock(block_);
        return true;
    }
    // Once SetClipboardData succeeds the clipboard owns the block, so block_ is cleared and the
    // destructor leaves it alone.
    bool HandTo(UINT format) {
        if (!block_ || !SetClipboardData(format, block_)) return false;
        block_ = nullptr;
        return true;
    }

private:
    HGLOBAL block_;
};

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Open() const { return open_; }

private:
    bool open_;
};

constexpr LCID Russian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), SORT_DEFAULT);

}  // namespace

bool PutOnClipboard(HWND owner, std::string_view utf8Line) {
    const std::string bytes = Utf8ToCp1251(utf8Line);
    OpenedClipboard clipboard(owner);
    if (!clipboard.Open() || !EmptyClipboard()) return false;
    // One byte more than the text, so the terminating zero is copied too.
    GlobalBlock text(bytes.size() + 1);
    if (!text.Fill(bytes.c_str(), bytes.size() + 1) || !text.HandTo(CF_TEXT)) return false;
    GlobalBlock locale(sizeof(LCID));
    // The locale is best effort: once the text is set, a failure here still returns true.
    if (locale.Fill(&Russian, sizeof Russian)) locale.HandTo(CF_LOCALE);
    return true;
}

}  // namespace korvalen::ui::win32
