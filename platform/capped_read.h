#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvalen::platform {

// A file's bytes as read into memory that the read alone writes: a string
// would clear it first, only for the read to write it over.
class ReadBytes {
public:
    ReadBytes() = default;
    // size bytes for a read to fill.
    explicit ReadBytes(std::size_t size)
        : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](std::size_t at) const { return bytes_[at]; }
    // Keeps the first size bytes: a read that ended early filled no more.
    void Truncate(std::size_t size) { size_ = std::min(size, size_); }

    std::string_view View() const { return {bytes_.get(), size_}; }
    operator std::string_view() const { return View(); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

struct CappedRead {
    enum Status {
        Read,      // Bytes holds the whole file
        TooLarge,  // larger than the limit, so not read at all
        Failed,    // it could not be opened or read
        NotAFile,  // something else than a file or a folder is there: a FIFO, a device (or a link to one)
    };
    Status Outcome = Failed;
    ReadBytes Bytes;
    std::uint64_t Size = 0;  // the whole file's, when read
};

// The whole file at path when it holds at most limit bytes. A larger one is
// not read into memory, so a file of any size costs no more than the limit.
CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit);

// The same for the file's first atMost bytes: Bytes holds them (the
// whole file when it is shorter), Size the whole file's size.
CappedRead ReadFileStart(const std::string& path, std::size_t atMost, std::uint64_t limit);

}  // namespace korvalen::platform
