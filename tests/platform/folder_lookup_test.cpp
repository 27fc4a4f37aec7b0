#include "platform/folder_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/temporary_folder.h"

namespace korvalen::platform {
namespace {

using test::TemporaryFolder;

// The folder as a user brings it over: files and folders whose names differ
// in case from the ones the program asks for.
TEST(FolderLookup, FindsAsSpeltThenRegardlessOfCase) {
    TemporaryFolder folder;
    folder.Write("ALFA.bmp", "a");
    folder.Write("bus.BMP", "b");
    folder.MakeFolder("data");
    folder.MakeFolder("TAXI.bmp");
    folder.Write("Пикап.bmp", "c");
#ifdef _WIN32
    // The file system finds the name whatever its case, and it is given back as asked.
    const std::string bus = "BUS.bmp", data = "Data";
#else
    const std::string bus = "bus.BMP", data = "data";
#endif
    const struct {
        std::string asked;
        std::optional<FolderEntry> expected;
    } rows[] = {
        {"ALFA.bmp", FolderEntry{"ALFA.bmp", EntryKind::File}},
        {"BUS.bmp", FolderEntry{bus, EntryKind::File}},
        {"Data", FolderEntry{data, EntryKind::Folder}},
        {"TAXI.bmp", FolderEntry{"TAXI.bmp", EntryKind::Folder}},
        {"Пикап.bmp", FolderEntry{"Пикап.bmp", EntryKind::File}},
        {"ZCX5.bmp", std::nullopt},
        {"ALFA", std::nullopt},
        {"ALFA.bmpx", std::nullopt},
    };
    FolderLookup lookup(folder.Dir());
    for (const auto& row : rows) EXPECT_EQ(lookup.Find(row.asked), row.expected) << row.asked;
}

#ifndef _WIN32
// Where the folder holds several spellings, the one asked for is taken, and
// otherwise the same one every time, not the one the listing happens to give
// first. Unicode's case folding makes the Kelvin sign a k and the long s an s.
TEST(FolderLookup, AmongSeveralSpellings) {
    TemporaryFolder folder;
    for (const char* name : {"alfa.bmp", "ALFA.bmp", "Alfa.bmp", "bus.bmp", "BUS.bmp", "TAN\xE2\x84\xAA.bmp",
                             "BUICK.bmp", "Bu\xC5\xBF.txt"}) {
        folder.Write(name, "x");
    }
    const struct {
        std::string asked, found;
    } rows[] = {
        {"ALFA.bmp", "ALFA.bmp"},
        {"alfa.bmp", "alfa.bmp"},
        {"aLFA.bmp", "ALFA.bmp"},
        {"Bus.bmp", "BUS.bmp"},
        {"TANK.bmp", "TAN\xE2\x84\xAA.bmp"},
        {"BUS.TXT", "Bu\xC5\xBF.txt"},
    };
    FolderLookup lookup(folder.Dir());
    for (const auto& row : rows) {
        const std::optional<FolderEntry> found = lookup.Find(row.asked);
        ASSERT_TRUE(found) << row.asked;
        EXPECT_EQ(found->Name, row.found) << row.asked;
    }
}

// Links are followed to what they lead to; one that leads nowhere is no file,
// and it is what its exact name finds, not another spelling.
TEST(FolderLookup, LinksAreWhatTheyLeadTo) {
    TemporaryFolder folder;
    folder.Write("picture.bmp", "x");
    folder.MakeFolder("pictures");
    std::filesystem::create_symlink(folder.At("picture.bmp"), folder.At("ALFA.bmp"));
    std::filesystem::create_symlink(folder.At("pictures"), folder.At("Data"));
    std::filesystem::create_symlink(folder.At("gone.bmp"), folder.At("BUS.bmp"));
    folder.Write("bus.bmp", "x");
    FolderLookup lookup(folder.Dir());
    EXPECT_EQ(lookup.Find("ALFA.bmp"), (FolderEntry{"ALFA.bmp", EntryKind::File}));
    EXPECT_EQ(lookup.Find("data"), (FolderEntry{"Data", EntryKind::Folder}));
    EXPECT_EQ(lookup.Find("BUS.bmp"), (FolderEntry{"BUS.bmp", EntryKind::Other}));
}
#endif

TEST(FolderLookup, NoSuchFolder) {
    TemporaryFolder folder;
    FolderLookup lookup(folder.Dir() + "absent" +
                        static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(lookup.Find("ALFA.bmp"), std::nullopt);
}

}  // namespace
}  // namespace korvalen::platform
