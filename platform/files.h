#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvalen::platform {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Nothing when the file does not exist, is no regular file (a FIFO, a device,
// a folder, or a link to one) or cannot be read. Reads the bytes the file
// holds when it is opened, and no more. On Windows a file another program
// holds open without sharing is tried again for about a second.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Far above any settings file a person keeps; a larger one is not read, so a
// runaway file cannot stall the start or take its size in memory.
inline constexpr std::uint64_t ProfileFileLimit = std::uint64_t{16} << 20;

struct ProfileFile {
    enum Status {
        Missing,     // no regular file at the path
        Read,        // Bytes holds it
        Unreadable,  // it exists but could not be read; Reason gives the system's words
        TooLarge,    // larger than ProfileFileLimit, so not read
    };
    Status Outcome = Missing;
    std::string Bytes;
    std::string Reason;
};

// A settings file, told apart: one that is not there, and one that is there
// but could not be read, which must then not be written over with defaults.
// A file another program holds open without sharing is tried again for about
// a second, the time such a hold usually lasts.
ProfileFile ReadProfileFile(const std::string& path);

// Writes all of bytes to an open descriptor, going on after interrupted and
// partial writes; false on the first real failure.
bool WriteAll(int fd, std::string_view bytes);

// Whether the user may create a file in the folder, as a save would. Asked of
// the system, not of the permission bits: a read-only mount refuses root too,
// and on Windows a folder's read-only attribute refuses nothing.
bool FolderWritable(const std::string& folder);

// Why a folder that is there may not hold a user's settings: another user
// owns it, or others may write in it, so that one of them could put a link
// there in place of the file, and a save would write through it into any
// file of the user's. Empty when it may, or when it is not there yet.
std::string FolderNotPrivate(const std::string& folder);

struct WriteError {
    std::string Message;
};

// The error of a write that may not happen: "Unable to write to <path>".
WriteError RefusedWrite(const std::string& path);

// Replaces the file's contents all at once through a temporary file in the same
// folder, so a crash or a full disk never leaves half a file. A read-only file
// is refused even for root, as on the system the settings files come from, and
// then stays as it was; so is anything that is not a regular file. A symbolic
// link is written through: the file it leads to is replaced, beside it, and
// the link stays. Temporary files left there by killed saves are removed.
// On Windows a file open in another program cannot be replaced: that is tried
// again for about a second, and then, where the holder lets others write, the
// file is written in place.
std::optional<WriteError> WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace korvalen::platform
