#include "platform/capped_read.h"

#include <cstdint>

#include "platform/win32_windows.h"

namespace korvalen::platform {

CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit) {
    return ReadFileStart(path, SIZE_MAX, limit);
}

CappedRead ReadFileStart(const std::string& path, std::size_t atMost, std::uint64_t limit) {
    // Shared for reading and writing, as an editor or viewer may hold the file.
    win32::Handle file(CreateFileW(win32::Widen(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) return {};
    const auto bytes = static_cast<std::uint64_t>(size.QuadPart);
    if (bytes > limit) return {CappedRead::TooLarge, {}};
    CappedRead result{CappedRead::Read, ReadBytes(static_cast<std::size_t>(bytes < atMost ? bytes : atMost)),
                      bytes};
    // The size as read above, all of it: a file that shrank meanwhile is not
    // the file that was measured.
    std::size_t filled = 0;
    while (filled < result.Bytes.size()) {
        const std::size_t left = result.Bytes.size() - filled;
        const auto wanted = static_cast<DWORD>(left < (DWORD{1} << 30) ? left : (DWORD{1} << 30));
        DWORD count = 0;
        if (!ReadFile(file.Get(), result.Bytes.data() + filled, wanted, &count, nullptr) || count == 0) {
            return {};
        }
        filled += count;
    }
    return result;
}

}  // namespace korvalen::platform
