/*
 * Wraps GDI handles in owners that free them on destruction. GdiObject deletes one object and can
 * only be moved, MakeFont builds a Font from a font description, and MemoryDc puts back the object
 * it first displaced before deleting its device context.
 */
#pragma once

#include <windows.h>

#include <utility>

#include "ui/win32/text.h"
#include "ui/window_layout.h"

namespace korvalen::ui::win32 {

// Owns one GDI object (bitmap, font, brush, pen) and deletes it once.
template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    // The moved-from object is left empty, so only one owner ever deletes the handle.
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            // The handle held before is deleted first; self-assignment is skipped so the handle is
            // not deleted and then kept.
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset() {
        if (handle_) DeleteObject(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;

// A font of the description, at its pixel height.
inline Font MakeFont(const FontLayout& font) {
    // A negative height asks for the character height in pixels rather than the cell height.
    return Font(CreateFontW(-font.PixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            font.Cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            Wide(font.Family).c_str()));
}

// A memory device context with one object selected into it, put back on the way out.
class MemoryDc {
public:
    explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDc() {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC Get() const { return dc_; }
    void Select(HGDIOBJ object) {
        HGDIOBJ previous = SelectObject(dc_, object);
        // Only the first displaced object is kept, which is the DC's original; later selections
        // replace each other without touching it.
        if (!old_) old_ = previous;
    }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace korvalen::ui::win32
