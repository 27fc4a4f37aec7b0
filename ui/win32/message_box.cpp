/*
 * Shows one modal OK box per call with MessageBoxW, unless an observer is set, which then receives
 * each box instead. Error boxes take the program file's name, without its folder, as caption.
 */
#include "ui/win32/message_box.h"

#include <string>

#include "ui/win32/text.h"

namespace korvalen::ui::win32 {
namespace {

MessageObserver& Observer() {
    static MessageObserver observer;
    return observer;
}

std::string ProgramFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A length below the buffer size means the whole path fit; otherwise the buffer doubles,
        // from 260 to 520 characters, and the call is made again.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return Utf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

}  // namespace

void SetMessageObserver(MessageObserver observer) {
    Observer() = std::move(observer);
}

void ShowMessage(HWND owner, std::string_view text, std::string_view caption, unsigned icon) {
    // An empty observer, the default, lets the real box show.
    if (Observer()) {
        Observer()({owner, std::string(text), std::string(caption), icon});
        return;
    }
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

void ShowErrorBox(HWND owner, std::string_view message) {
    ShowMessage(owner, message, ProgramFileName(), MB_ICONERROR);
}

}  // namespace korvalen::ui::win32
