#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile_text.h"

namespace korvalen {

// A profile file's bytes in either form Windows' profile functions take: 8-bit
// text, or UTF-16LE after the mark FF FE (Notepad's "Unicode"). Names and
// values on this side are code page 1251 bytes, as a program using Windows'
// 8-bit functions on a Russian system sees them: a character of a UTF-16 file
// that the code page lacks reads as '?'. A UTF-16 file is edited in its own
// units and written back in UTF-16 with its mark, so every line the program
// does not write keeps its bytes, whatever characters it holds. Any other
// start, a UTF-8 mark included, is 8-bit text: the mark is bytes of the first
// line, as Windows reads it.
bool IsUtf16Profile(std::string_view fileBytes);

std::vector<std::optional<std::string>> ProfileFileValues(std::string_view fileBytes,
                                                          std::span<const ProfileKey> keys);

// A new file, fileBytes empty, is 8-bit text.
std::string SetProfileFileValues(std::string_view fileBytes, std::span<const ProfileEntry> entries);

}  // namespace korvalen
