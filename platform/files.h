#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvalen::platform {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Nothing when the file does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Nothing when the file does not exist. One that exists but cannot be read
// holds no keys, as Windows' profile reader sees it, so it reads as empty.
std::optional<std::string> ReadProfileFile(const std::string& path);

// Writes all of bytes to an open descriptor, going on after interrupted and
// partial writes; false on the first real failure.
bool WriteAll(int fd, std::string_view bytes);

struct WriteError {
    std::string Message;
};

// The error of a write that may not happen: "Unable to write to <path>".
WriteError RefusedWrite(const std::string& path);

// Replaces the file's contents all at once through a temporary file in the same
// folder, so a crash or a full disk never leaves half a file. A read-only file
// is refused even for root, as on the system the settings files come from, and
// then stays as it was.
std::optional<WriteError> ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace korvalen::platform
