#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/capped_read.h"

namespace korvalen::platform {

CappedRead ReadFileUpTo(const std::string& path, std::uint64_t limit) {
    // Without O_NONBLOCK a FIFO put in the file's place would hold the open
    // until a writer came.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    CappedRead result;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<std::uint64_t>(info.st_size) > limit) {
            result.Outcome = CappedRead::TooLarge;
        } else {
            // Read straight into the bytes kept, in one piece.
            result.Bytes.resize(static_cast<std::size_t>(info.st_size));
            std::size_t filled = 0;
            bool failed = false;
            while (filled < result.Bytes.size()) {
                const ssize_t count = read(fd, result.Bytes.data() + filled, result.Bytes.size() - filled);
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) failed = true;
                if (count <= 0) break;  // an error, or it shrank since it was opened
                filled += static_cast<std::size_t>(count);
            }
            result.Bytes.resize(filled);
            if (failed) result.Bytes.clear();
            result.Outcome = failed ? CappedRead::Failed : CappedRead::Read;
        }
    }
    close(fd);
    return result;
}

}  // namespace korvalen::platform
