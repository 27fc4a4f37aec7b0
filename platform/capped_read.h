#pragma once

#include <cstdint>
#include <string>

namespace korvalen::platform {

struct CappedRead {
    enum Status {
        Read,      // Bytes holds the whole file
        TooLarge,  // larger than the limit, so not read at all
        Failed,    // it could not be opened or read, or is no regular file
    };
    Status Outcome = Failed;
    std::string Bytes;
};

// The whole file at path when it holds at most limit bytes. A larger one is
// not read into memory, so a file of any size costs no more than the limit.
CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit);

}  // namespace korvalen::platform
