#pragma once

#include <cstdint>
#include <functional>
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
        Refused,     // not read: the folder may not hold the user's settings; Reason says why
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

// The same, for the file name in a folder where the settings are kept: on
// Linux read in the folder opened and checked at this moment
// (FolderNotPrivate's rule; programFolder: ProgramFolderNotPrivate's), so
// that nothing put in its place since the start's check is read. Refused,
// with the reason, where the folder may not be used.
ProfileFile ReadProfileFileIn(const std::string& folder, const std::string& name, bool programFolder);

// Writes all of bytes to an open descriptor, going on after interrupted and
// partial writes; false on the first real failure.
bool WriteAll(int fd, std::string_view bytes);

// Whether the user may create a file in the folder, as a save would. Asked of
// the system, not of the permission bits: a read-only mount refuses root too,
// and on Windows a folder's read-only attribute refuses nothing.
bool FolderWritable(const std::string& folder);

// Why a folder may not hold a user's settings: another user owns it, or others
// may write in it (by its mode bits or its access list), so that one of them
// could put a link there in place of the file, and a save would write through
// it into any file of the user's; or a folder on the way is another user's,
// as another user's home is. Where it is not there yet, the folder it would
// be made in is held to the same rule. Empty when it may.
std::string FolderNotPrivate(const std::string& folder);

// The same rule for the program's own folder, where the settings are kept
// beside the program, which is never made: root may own it too, where the
// user may write in it and no other user may.
std::string ProgramFolderNotPrivate(const std::string& folder);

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

struct FolderSave {
    enum Status {
        Saved,
        FolderGone,  // the folder is not there, and was not to be made
        Refused,     // the folder or the file may not be written: RefusedWrite(folder + name)
    };
    Status Outcome = Saved;
};

// Replaces the file name in folder with newBytes(the bytes it holds now, or
// none for a new file), as WriteFileAtomically does. makeFolder: the user's
// own folder, made with those above it for the user alone when missing. On
// Linux where it writes is decided as it writes, relative to the folder opened
// and checked then (FolderNotPrivate's rule), so that nothing renamed or
// linked in its place meanwhile can redirect it; the file is read from there
// too. A file there that cannot be read is refused: the new text would lose
// what it holds.
FolderSave ReplaceFileInFolder(const std::string& folder, std::string_view name, bool makeFolder,
                               const std::function<std::string(std::string_view oldBytes)>& newBytes);

}  // namespace korvalen::platform
