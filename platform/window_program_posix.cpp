#include "platform/window_program.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvalen::platform {
namespace {

bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

// A program file cut short, as an interrupted copy leaves it, passes the
// kernel's checks but has parts of its segments missing: the kernel maps them
// after the point of no return and the process then dies of a fault instead
// of reporting anything. So what the segments need must be in the file.
// Anything that is not a 64-bit ELF file is left to execv to judge.
bool CutShort(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat status {};
    Elf64_Ehdr header{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    if (fileSize < EI_NIDENT || !ReadAt(fd, header.e_ident, EI_NIDENT, 0)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return false;
    if (!ReadAt(fd, &header, sizeof header, 0) || header.e_phentsize != sizeof(Elf64_Phdr)) return true;
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!Within(header.e_phoff, tableSize, fileSize)) return true;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), tableSize, static_cast<off_t>(header.e_phoff))) return true;
    for (const Elf64_Phdr& segment : segments) {
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_INTERP) &&
            !Within(segment.p_offset, segment.p_filesz, fileSize)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string StartWindowProgram(const std::string& programPath, char** argv) {
    const std::string failed = "cannot start the window program " + programPath + ": ";
    if (CutShort(programPath)) return failed + "the file is incomplete";
    // execv, not execvp: the program beside this one, never one found on PATH,
    // and no shell fallback for a file that is not a program.
    execv(programPath.c_str(), argv);
    const int error = errno;
    return failed + std::strerror(error);
}

}  // namespace korvalen::platform
