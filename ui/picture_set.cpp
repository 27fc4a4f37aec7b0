/*
 * The texts told of a model picture that cannot be had, and the two reads of a picture file.
 * ReadPictureFile reads a whole file within MaxPictureFileBytes and keeps its bytes only when
 * CheckBitmapFile finds them readable; CheckPictureFile reads only the file's start and takes the
 * picture's size from its headers. PictureFolder finds the Data folder once, and then each model's
 * file through its folder lookup, so that a message names the file as found or, if it is missing,
 * where it was looked for.
 */
#include "ui/picture_set.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "platform/capped_read.h"
#include "platform/files.h"

namespace korvalen::ui {
namespace {

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// Paths in the system's own form, as its file dialogs and messages show them.
std::string Native(std::string path) {
    constexpr auto separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // Where the separator is already '/', the path is returned as given; otherwise every '/'
    // becomes the system's separator.
    if constexpr (separator != '/') std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

// ModelPicturePath gives the folder and the name, "Data/ALFA.bmp".
std::string_view FolderPart(std::string_view relative) {
    // For "Data/ALFA.bmp", rfind gives 4 and the result is "Data"; with no '/', npos keeps the
    // whole string.
    return relative.substr(0, relative.rfind('/'));
}
std::string_view NamePart(std::string_view relative) {
    // For "Data/ALFA.bmp" this gives "ALFA.bmp"; with no '/', npos + 1 wraps to 0 and the whole
    // string is the name.
    return relative.substr(relative.rfind('/') + 1);
}

}  // namespace

std::string PictureMissingText(std::string_view shownPath) {
    return Joined({"Файл ", shownPath, " не найден!"});
}

std::string PictureUnreadableText(std::string_view shownPath) {
    return Joined({"Файл ", shownPath, " не удалось прочитать как рисунок BMP!"});
}

std::string PictureNotAFileText(std::string_view shownPath) {
    return Joined({"Файл ", shownPath, " не является обычным файлом!"});
}

std::string PictureTooLargeText(std::string_view shownPath) {
    // No-break spaces keep the size on one line of the box.
    const std::string side = std::to_string(MaxPictureSide);
    return Joined(
        {"Файл ", shownPath, " слишком велик: рисунок больше ", side, "\u00a0×\u00a0", side, " точек!"});
}

std::string PictureFileTooLargeText(std::string_view shownPath) {
    // Such a file is not read, so nothing is known of the picture in it.
    const std::string side = std::to_string(MaxPictureSide);
    return Joined({"Файл ", shownPath, " слишком велик для рисунка размером до ", side, "\u00a0×\u00a0", side,
                   " точек!"});
}

PictureFile ReadPictureFile(std::string path) {
    PictureFile file{std::move(path), {}, {}};
    // Path is set before the read, so each complaint names the file; a failed read returns at once
    // with Bytes left empty.
    platform::CappedRead read = platform::ReadFileUpTo(file.Path, MaxPictureFileBytes);
    switch (read.Outcome) {
        case platform::CappedRead::Read: break;
        case platform::CappedRead::TooLarge: file.Complaint = PictureFileTooLargeText(file.Path); return file;
        case platform::CappedRead::Failed: file.Complaint = PictureUnreadableText(file.Path); return file;
        case platform::CappedRead::NotAFile: file.Complaint = PictureNotAFileText(file.Path); return file;
    }
    // Bytes are moved in only for Readable; every other check leaves them empty and sets a
    // complaint.
    switch (CheckBitmapFile(read.Bytes)) {
        case BitmapCheck::Readable: file.Bytes = std::move(read.Bytes); break;
        case BitmapCheck::TooLarge: file.Complaint = PictureTooLargeText(file.Path); break;
        case BitmapCheck::FileTooLarge: file.Complaint = PictureFileTooLargeText(file.Path); break;
        case BitmapCheck::Unreadable: file.Complaint = PictureUnreadableText(file.Path); break;
    }
    return file;
}

CheckedPicture CheckPictureFile(std::string path) {
    CheckedPicture file{std::move(path), {}, {}};
    platform::CappedRead read = platform::ReadFileStart(file.Path, BitmapStartBytes, MaxPictureFileBytes);
    switch (read.Outcome) {
        case platform::CappedRead::Read: break;
        case platform::CappedRead::TooLarge: file.Complaint = PictureFileTooLargeText(file.Path); return file;
        case platform::CappedRead::Failed: file.Complaint = PictureUnreadableText(file.Path); return file;
        case platform::CappedRead::NotAFile: file.Complaint = PictureNotAFileText(file.Path); return file;
    }
    const BitmapStart start = CheckBitmapStart(read.Bytes, read.Size);
    // Size is stored whatever the check says; the set uses it only for a file without a complaint.
    file.Size = {start.Width, start.Height};
    switch (start.Check) {
        case BitmapCheck::Readable: break;
        case BitmapCheck::TooLarge: file.Complaint = PictureTooLargeText(file.Path); break;
        case BitmapCheck::FileTooLarge: file.Complaint = PictureFileTooLargeText(file.Path); break;
        case BitmapCheck::Unreadable: file.Complaint = PictureUnreadableText(file.Path); break;
    }
    return file;
}

PictureFolder::PictureFolder(const std::string& programDir) : programDir_(programDir) {
    platform::FolderLookup program(programDir);
    const std::optional<platform::FolderEntry> data = program.Find(FolderPart(ModelPicturePath(1)));
    // Without a Data folder, dataDir_ stays empty and data_ unset, so every Check reports its file
    // as missing.
    if (!data || data->Kind != platform::EntryKind::Folder) return;
    // The folder's name is taken as found, so paths keep its case as it is on disk.
    dataDir_ = Native(programDir + data->Name + '/');
    data_.emplace(dataDir_);
}

CheckedPicture PictureFolder::Check(std::int32_t model) {
    const std::string relative = ModelPicturePath(model);
    const std::string_view name = NamePart(relative);
    // Messages name the file as it was found, whatever the case of its name;
    // a missing one, where it was looked for.
    if (!data_)
        return {Native(programDir_ + relative), PictureMissingText(Native(programDir_ + relative)), {}};
    const std::optional<platform::FolderEntry> found = data_->Find(name);
    // A FIFO or a device is there, not missing: the read says what it is.
    if (found && found->Kind == platform::EntryKind::Other && platform::FileExists(dataDir_ + found->Name))
        return CheckPictureFile(dataDir_ + found->Name);
    if (!found || found->Kind != platform::EntryKind::File) {
        // A missing file is named as ModelPicturePath spells it, since there is no found name to
        // use.
        std::string looked = dataDir_ + std::string(name);
        std::string complaint = PictureMissingText(looked);
        return {std::move(looked), std::move(complaint), {}};
    }
    return CheckPictureFile(dataDir_ + found->Name);
}

}  // namespace korvalen::ui
