// The picture set's own rules, the same for every front end: which file is
// read, what the user is told, where the placeholder stands, how large the
// box is, and which pictures are decoded and kept when. A stand-in decoder
// takes the toolkit's place.
#include "ui/picture_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/bitmap_check.h"
#include "core/catalogue.h"
#include "tests/bitmap_builder.h"
#include "tests/temporary_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace korvalen::ui::test {
namespace {

using korvalen::test::BitmapBuilder;
using korvalen::test::Rgb;
using korvalen::test::TemporaryFolder;

struct FakeImage {
    std::string Path;  // the file it was decoded from; empty for the placeholder
    int Width = 0;
    int Height = 0;
    std::shared_ptr<const int> Held;  // shared by every decoded picture still held

    FakeImage(std::string path, int width, int height, std::shared_ptr<const int> held = {})
        : Path(std::move(path)), Width(width), Height(height), Held(std::move(held)) {}

    bool operator==(const FakeImage& other) const {
        return Path == other.Path && Width == other.Width && Height == other.Height;
    }
};

void PrintTo(const FakeImage& image, std::ostream* out) {
    *out << (image.Path.empty() ? "the placeholder" : image.Path) << " " << image.Width << "x"
         << image.Height;
}

// What the set asked of the decoder, from whichever thread.
struct DecoderLog {
    std::mutex Mutex;
    std::vector<std::string> Decoded;  // the paths, in the order asked
    int Placeholders = 0;
    std::set<std::string> Refused;  // file names it gives nothing for, as a toolkit's decoder may
    std::shared_ptr<const int> Held = std::make_shared<const int>(0);

    std::vector<std::string> DecodedSorted() {
        const std::lock_guard lock(Mutex);
        std::vector<std::string> decoded = Decoded;
        std::sort(decoded.begin(), decoded.end());
        return decoded;
    }
    // Decoded pictures held anywhere but here.
    long HeldPictures() {
        const std::lock_guard lock(Mutex);
        return Held.use_count() - 1;
    }
};

// Takes any checked file, its size from the header; the placeholder is 60 x 60.
struct FakeKit {
    using Image = FakeImage;

    std::shared_ptr<DecoderLog> Log = std::make_shared<DecoderLog>();

    std::optional<FakeImage> Decode(const PictureFile& file) const {
        const std::lock_guard lock(Log->Mutex);
        Log->Decoded.push_back(file.Path);
        const std::string name = std::filesystem::path(file.Path).filename().string();
        if (Log->Refused.count(name)) return std::nullopt;
        const auto i32 = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value |= std::uint32_t{static_cast<unsigned char>(file.Bytes[at + i])} << (8 * i);
            return static_cast<std::int32_t>(value);
        };
        return FakeImage{file.Path, i32(18), std::abs(i32(22)), Log->Held};
    }
    FakeImage Placeholder() const {
        const std::lock_guard lock(Log->Mutex);
        ++Log->Placeholders;
        return FakeImage({}, PlaceholderShape::Size, PlaceholderShape::Size);
    }
    int Width(const FakeImage& image) const { return image.Width; }
    int Height(const FakeImage& image) const { return image.Height; }
};

using Set = BasicPictureSet<FakeKit>;

const FakeImage Placeholder{{}, 60, 60};

std::string Picture(int width, int height) {
    BitmapBuilder bitmap;
    bitmap.width = width;
    bitmap.height = height;
    return bitmap.TrueColour({0, 0, 255}, {0, 255, 0}).Bytes();
}

std::string Name(std::int32_t model) {
    return std::string(ModelName(model)) + ".bmp";
}

std::int32_t ModelNamed(std::string_view name) {
    std::int32_t model = 1;
    while (model < ModelCount && ModelName(model) != name) ++model;
    return model;
}

class PictureSetTest : public ::testing::Test {
protected:
    PictureSetTest() { folder_.MakeFolder("Data"); }

    // Every model's picture, of one size.
    void WriteAll(int width, int height) const {
        for (std::int32_t model = 1; model <= ModelCount; ++model)
            folder_.Write("Data/" + Name(model), Picture(width, height));
    }

    Set& Load(std::int32_t shownModel = 1) {
        set_.LoadPictures(folder_.Dir(), shownModel,
                          [this](const PictureMessage& message) { messages_.push_back(message); });
        return set_;
    }

    // A path in the program folder as the system writes it, as messages name it.
    std::string Shown(const std::string& relative) const {
        std::string path = folder_.Dir() + relative;
        std::replace(path.begin(), path.end(), '/',
                     static_cast<char>(std::filesystem::path::preferred_separator));
        return path;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const PictureMessage& message : messages_) texts.push_back(message.Text);
        return texts;
    }

    TemporaryFolder folder_;
    FakeKit kit_;
    Set set_{kit_};
    std::vector<PictureMessage> messages_;
};

TEST(PictureTexts, NameTheFileAndTheLimit) {
    const struct {
        std::string text, expected;
    } rows[] = {
        {PictureMissingText("Data/ALFA.bmp"), "Файл Data/ALFA.bmp не найден!"},
        {PictureUnreadableText("Data/ALFA.bmp"), "Файл Data/ALFA.bmp не удалось прочитать как рисунок BMP!"},
        {PictureTooLargeText("Data/ALFA.bmp"),
         "Файл Data/ALFA.bmp слишком велик: рисунок больше 512\u00a0×\u00a0512 точек!"},
        {PictureFileTooLargeText("Data\\BUS.bmp"),
         "Файл Data\\BUS.bmp слишком велик для рисунка размером до 512\u00a0×\u00a0512 точек!"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.text, row.expected);
}

TEST_F(PictureSetTest, EmptyDataFolderGivesPlaceholdersEverywhere) {
    Set& set = Load();
    ASSERT_EQ(messages_.size(), 64u);
    for (const PictureMessage& message : messages_) {
        EXPECT_EQ(message.Icon, IconNone);
        EXPECT_EQ(message.Caption, "Ошибка");
    }
    EXPECT_EQ(messages_[0].Text, "Файл " + Shown("Data/ALFA.bmp") + " не найден!");
    EXPECT_EQ(messages_[63].Text, "Файл " + Shown("Data/ZCX5.bmp") + " не найден!");
    EXPECT_EQ(set.MaxPictureWidth(), 60);
    EXPECT_EQ(set.PictureBoxHeight(), 66);
    for (std::int32_t model = 1; model <= ModelCount; ++model)
        EXPECT_EQ(set.PictureOf(model), Placeholder) << model;
    EXPECT_EQ(kit_.Log->Placeholders, 1) << "one placeholder, drawn once, stands for them all";
    EXPECT_TRUE(kit_.Log->DecodedSorted().empty());
}

// Without a pictures' folder, or with a file in its place, each is missing
// where it was looked for.
TEST_F(PictureSetTest, NoDataFolder) {
    std::filesystem::remove(folder_.At("Data"));
    for (const bool fileInItsPlace : {false, true}) {
        if (fileInItsPlace) folder_.Write("Data", Picture(4, 4));
        messages_.clear();
        Load();
        ASSERT_EQ(messages_.size(), 64u) << fileInItsPlace;
        EXPECT_EQ(messages_[0].Text, "Файл " + Shown("Data/ALFA.bmp") + " не найден!") << fileInItsPlace;
        EXPECT_EQ(messages_[63].Text, "Файл " + Shown("Data/ZCX5.bmp") + " не найден!") << fileInItsPlace;
    }
}

TEST_F(PictureSetTest, OneMissingPicture) {
    WriteAll(20, 30);
    std::filesystem::remove(folder_.At("Data/ZCX5.bmp"));
    Set& set = Load();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Файл " + Shown("Data/ZCX5.bmp") + " не найден!"});
    EXPECT_EQ(set.PictureOf(64), Placeholder);
    EXPECT_EQ(set.PictureOf(63).Path, Shown("Data/XK120.bmp"));
}

// Before the first paint only the picture shown is decoded; the others when
// they are shown, each once while the user moves through them in order, and
// only those near the one shown are held. The placeholder is not drawn while
// no picture needs it.
TEST_F(PictureSetTest, OnlyTheShownPictureIsDecodedBeforeItIsDrawn) {
    WriteAll(20, 30);
    Set& set = Load(7);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(kit_.Log->DecodedSorted(), std::vector<std::string>{Shown("Data/" + Name(7))});
    EXPECT_EQ(set.MaxPictureWidth(), 20) << "the box is known from the files' headers";
    EXPECT_EQ(set.PictureBoxHeight(), 36);
    for (std::int32_t model = 1; model <= ModelCount; ++model)
        EXPECT_EQ(set.SizeOf(model), (PictureSize{20, 30})) << model;
    for (std::int32_t model = 7; model <= ModelCount; ++model) {
        EXPECT_EQ(set.PictureOf(model), (FakeImage{Shown("Data/" + Name(model)), 20, 30})) << model;
        EXPECT_LE(kit_.Log->HeldPictures(), 2 * Set::KeptAround + 1) << model;
    }
    const std::vector<std::string> decoded = kit_.Log->DecodedSorted();
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        // The one a key before the first, if the decoding thread came to it
        // before the user moved on.
        const auto times = std::count(decoded.begin(), decoded.end(), Shown("Data/" + Name(model)));
        if (model == 6) {
            EXPECT_LE(times, 1);
        } else {
            EXPECT_EQ(times, model > 6 ? 1 : 0) << model;
        }
    }
    for (std::int32_t model = ModelCount; model >= 1; --model)
        EXPECT_EQ(set.PictureOf(model).Path, Shown("Data/" + Name(model))) << model;
    EXPECT_LE(kit_.Log->HeldPictures(), 2 * Set::KeptAround + 1);
    EXPECT_EQ(kit_.Log->Placeholders, 0);
    set.FreePictures();
    EXPECT_EQ(kit_.Log->HeldPictures(), 0);
}

// The first paint has the processor to itself: the pictures a key away are
// decoded only once the window says it has painted, then on their own thread.
TEST_F(PictureSetTest, PicturesAKeyAwayAreDecodedAfterTheFirstPaint) {
    WriteAll(20, 30);
    Set& set = Load(10);
    EXPECT_EQ(set.PictureOf(10).Path, Shown("Data/" + Name(10)));
    EXPECT_EQ(kit_.Log->DecodedSorted(), std::vector<std::string>{Shown("Data/" + Name(10))});
    set.DecodeAhead();
    std::vector<std::string> expected{Shown("Data/" + Name(9)), Shown("Data/" + Name(10)),
                                      Shown("Data/" + Name(11))};
    std::sort(expected.begin(), expected.end());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (kit_.Log->DecodedSorted() != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(kit_.Log->DecodedSorted(), expected);
    EXPECT_EQ(set.PictureOf(11).Path, Shown("Data/" + Name(11)));
    EXPECT_EQ(std::count(kit_.Log->Decoded.begin(), kit_.Log->Decoded.end(), Shown("Data/" + Name(11))), 1);
}

// A file replaced after the start-up checked it is read and checked again
// when it is shown: a damaged one gives the placeholder, without a message
// once the window shows.
TEST_F(PictureSetTest, FileDamagedAfterTheCheckIsThePlaceholder) {
    WriteAll(20, 30);
    Set& set = Load();
    folder_.Write("Data/" + Name(30), "not a bitmap at all");
    EXPECT_EQ(set.PictureOf(30), Placeholder);
    EXPECT_EQ(set.SizeOf(30), (PictureSize{60, 60}));
    EXPECT_EQ(set.PictureOf(31).Path, Shown("Data/" + Name(31)));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(kit_.Log->Placeholders, 1);
}

TEST_F(PictureSetTest, CorruptAndAbsurdFilesAreReportedAndReplaced) {
    WriteAll(20, 30);
    folder_.Write("Data/TAXI.bmp", "not a bitmap at all");
    // A valid header that declares 100000 x 100000 pixels of 32 bits.
    BitmapBuilder absurd;
    absurd.width = absurd.height = 100000;
    absurd.bits = 32;
    absurd.pixels = "tiny";
    folder_.Write("Data/BUS.bmp", absurd.Bytes());
    Set& set = Load();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Файл " + Shown("Data/BUS.bmp") + " не удалось прочитать как рисунок BMP!",
                           "Файл " + Shown("Data/TAXI.bmp") + " не удалось прочитать как рисунок BMP!",
                       }));
    for (std::int32_t model = 1; model <= ModelCount; ++model) set.PictureOf(model);
    EXPECT_EQ(set.PictureOf(50), Placeholder);
    EXPECT_EQ(set.PictureOf(10), Placeholder);
    EXPECT_EQ(kit_.Log->DecodedSorted().size(), 62u) << "the decoder never sees a file the check refuses";
}

// Files whose headers a decoder accepts but whose pixels are not all in the
// file, files the system would draw as nothing, and pictures beyond the size
// the set holds.
TEST_F(PictureSetTest, FilesWithoutTheirPixelsOrTooLargeAreReported) {
    const auto file = [](auto edit) {
        BitmapBuilder bitmap;
        edit(bitmap);
        return bitmap.Bytes();
    };
    const std::string palette("\x10\x20\x30\0\xF0\xE0\xD0\0\0\0\xFF\0\0\xFF\0\0", 16);
    const std::string unreadable = "не удалось прочитать как рисунок BMP!";
    const struct {
        std::string model;
        std::string bytes;
        std::string complaint;  // empty: read and decoded
    } rows[] = {
        {"ALFA", file([](BitmapBuilder& b) {
             b.width = b.height = 5792;
             b.pixels.assign(64, '\0');
         }),
         unreadable},
        {"ALLARD", file([](BitmapBuilder& b) {
             b.width = b.height = 40;
             b.ZeroPixels();
             b.pixels.resize(100);
         }),
         unreadable},
        {"AMDB4", file([](BitmapBuilder& b) {
             b.ZeroPixels();
             b.dataOffset = 4000;
         }),
         unreadable},
        // Past the edge, and no end code: drawn as far as it goes, as
        // Windows draws it.
        {"APC", file([](BitmapBuilder& b) {
             b.width = 41;
             b.height = 27;
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             b.pixels = std::string("\x2B\1\0\0", 4);
         }),
         ""},
        {"BANKVAN", file([](BitmapBuilder& b) {
             b.width = 600;
             b.height = 20;
             b.ZeroPixels();
         }),
         "слишком велик: рисунок больше 512\u00a0×\u00a0512 точек!"},
        // Larger than any picture the set takes: not read, so nothing is
        // known of its size.
        {"BMW", std::string(MaxPictureFileBytes + 1, 'x'),
         "слишком велик для рисунка размером до 512\u00a0×\u00a0512 точек!"},
        {"BOXTRUCK", file([](BitmapBuilder& b) {
             b.width = 4;
             b.height = -4;
             b.bits = 8;
             b.compression = 1;
             b.tableColours = 256;
             b.pixels = std::string("\4\1\0\0\4\1\0\0\4\1\0\0\4\1\0\1", 16);  // whole, but top-down
         }),
         unreadable},
        {"BUG", file([](BitmapBuilder& b) {
             b.bits = 16;
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
             b.ZeroPixels();
         }),
         unreadable},
        // Run-length codes, whole and ended, for a picture stored top-down.
        {"BUICK", file([&](BitmapBuilder& b) {
             b.width = 4;
             b.height = -2;
             b.bits = 8;
             b.compression = 1;
             b.coloursUsed = 4;
             b.table = palette;
             b.pixels = std::string("\4\1\0\0\4\2\0\1", 8);
         }),
         unreadable},
        {"COPCAR", file([](BitmapBuilder& b) {
             b.width = 2;
             b.height = 1;
             b.bits = 16;
             b.compression = 3;
             b.masks = true;
             b.maskValues = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
             b.pixels = std::string("\x1F\0\xE0\x07", 4);
         }),
         unreadable},
        {"DART", Picture(41, 27) + std::string(2 << 20, '\0'),
         "слишком велик для рисунка размером до 512\u00a0×\u00a0512 точек!"},
        // The largest file read: a small picture padded to the limit.
        {"EDSEL",
         [] {
             std::string bytes = Picture(41, 27);
             return bytes + std::string(MaxPictureFileBytes - bytes.size(), '\0');
         }(),
         ""},
    };
    WriteAll(20, 30);
    for (const auto& row : rows) folder_.Write("Data/" + row.model + ".bmp", row.bytes);
    Set& set = Load();
    std::vector<std::string> expected;
    for (const auto& row : rows) {
        if (!row.complaint.empty())
            expected.push_back("Файл " + Shown("Data/" + row.model + ".bmp ") + row.complaint);
    }
    EXPECT_EQ(Texts(), expected);
    for (const auto& row : rows) {
        const FakeImage& picture = set.PictureOf(ModelNamed(row.model));
        if (row.complaint.empty()) {
            EXPECT_EQ(picture, (FakeImage{Shown("Data/" + row.model + ".bmp"), 41, 27}));
        } else {
            EXPECT_EQ(picture, Placeholder) << row.model;
        }
    }
}

// A picture the toolkit cannot decode or hold, though the check found it
// whole: the one shown first is reported as unreadable before the window
// shows; any other is the placeholder when it is shown.
TEST_F(PictureSetTest, PictureTheDecoderRefusesIsThePlaceholder) {
    WriteAll(20, 30);
    kit_.Log->Refused = {"AMDB4.bmp", "BUS.bmp"};
    Set& set = Load(3);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Файл " + Shown("Data/AMDB4.bmp") +
                                                " не удалось прочитать как рисунок BMP!"});
    EXPECT_EQ(set.PictureOf(3), Placeholder);
    EXPECT_EQ(set.MaxPictureWidth(), 60) << "the box holds the placeholder shown";
    EXPECT_EQ(set.PictureOf(10), Placeholder);
    EXPECT_EQ(set.SizeOf(10), (PictureSize{60, 60}));
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(kit_.Log->Placeholders, 1);
}

// The box is as wide as the widest picture and six pixels taller than the
// tallest, the placeholder counting where it stands.
TEST_F(PictureSetTest, BoxIsTheWidestByTheTallestAndSix) {
    const struct {
        const char* name;
        int firstWidth, firstHeight;  // ALFA's picture
        bool lastMissing;             // ZCX5's
        int width, height;
    } rows[] = {
        {"all alike", 20, 30, false, 20, 36},
        {"one wide", 120, 40, false, 120, 46},
        {"one wide, one missing", 120, 30, true, 120, 66},
        {"one tall, one missing", 10, 100, true, 60, 106},
    };
    for (const auto& row : rows) {
        WriteAll(20, 30);
        folder_.Write("Data/ALFA.bmp", Picture(row.firstWidth, row.firstHeight));
        if (row.lastMissing) std::filesystem::remove(folder_.At("Data/ZCX5.bmp"));
        Set& set = Load();
        EXPECT_EQ(set.MaxPictureWidth(), row.width) << row.name;
        EXPECT_EQ(set.PictureBoxHeight(), row.height) << row.name;
        set.FreePictures();
        EXPECT_FALSE(set.Loaded());
    }
}

TEST_F(PictureSetTest, DamagedAndMissingFilesGiveTheirMessagesAndThePlaceholder) {
    folder_.Write("Data/ALFA.bmp", Picture(120, 30));
    folder_.Write("Data/ZCX5.bmp", "not a bitmap");
    Set& set = Load();
    ASSERT_EQ(messages_.size(), 63u);
    EXPECT_EQ(messages_[0].Text, "Файл " + Shown("Data/ALLARD.bmp") + " не найден!");
    EXPECT_EQ(messages_[62].Text,
              "Файл " + Shown("Data/ZCX5.bmp") + " не удалось прочитать как рисунок BMP!");
    EXPECT_EQ(set.MaxPictureWidth(), 120);
    EXPECT_EQ(set.PictureBoxHeight(), 66);
    EXPECT_EQ(set.PictureOf(64).Width, 60);
}

TEST_F(PictureSetTest, NamesFoundRegardlessOfCase) {
    std::filesystem::remove(folder_.At("Data"));
    folder_.MakeFolder("data");
    for (std::int32_t model = 1; model <= ModelCount; ++model) {
        std::string name(ModelName(model));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        folder_.Write("data/" + name + ".BMP", Picture(20, 30));
    }
    Set& set = Load();
    EXPECT_TRUE(messages_.empty()) << messages_.front().Text;
    EXPECT_EQ(set.MaxPictureWidth(), 20);
    EXPECT_EQ(set.PictureBoxHeight(), 36);
}

// The message names the file that was read as it is spelt on the disk; on
// Windows, whose file system finds it whatever the case, as it was asked for.
TEST_F(PictureSetTest, FileFoundRegardlessOfCaseIsNamed) {
    WriteAll(20, 30);
    std::filesystem::rename(folder_.At("Data"), folder_.At("data"));
    std::filesystem::remove(folder_.At("data/TAXI.bmp"));
    folder_.Write("data/taxi.BMP", "not a bitmap at all");
    std::filesystem::remove(folder_.At("data/ZCX5.bmp"));
    Load();
#ifdef _WIN32
    const std::string taxi = "Data/TAXI.bmp", missing = "Data/ZCX5.bmp";
#else
    const std::string taxi = "data/taxi.BMP", missing = "data/ZCX5.bmp";
#endif
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].Text, "Файл " + Shown(taxi) + " не удалось прочитать как рисунок BMP!");
    EXPECT_EQ(messages_[1].Text, "Файл " + Shown(missing) + " не найден!")
        << "a missing one is named in the folder where it was looked for";
}

// An entry that is no file is no picture.
TEST_F(PictureSetTest, AFolderIsNoPicture) {
    WriteAll(20, 30);
    std::filesystem::remove(folder_.At("Data/BUS.bmp"));
    folder_.MakeFolder("Data/BUS.bmp");
    Set& set = Load();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Файл " + Shown("Data/BUS.bmp") + " не найден!"});
    EXPECT_EQ(set.PictureOf(10), Placeholder);
}

#ifndef _WIN32
// Where names differ only in case, the one spelt as asked is taken; on
// Windows no folder holds both.
TEST_F(PictureSetTest, NameAsWrittenComesFirst) {
    WriteAll(20, 30);
    folder_.Write("Data/alfa.bmp", "not a bitmap at all");
    Set& set = Load();
    EXPECT_TRUE(messages_.empty()) << messages_.front().Text;
    EXPECT_EQ(set.PictureOf(1).Path, Shown("Data/ALFA.bmp")) << "ALFA.bmp, not alfa.bmp";
}

// A FIFO or a device in place of a picture is there, and said to be no file;
// a link that leads nowhere is a missing file.
TEST_F(PictureSetTest, SomethingOtherThanAFileIsToldAsSuch) {
    WriteAll(20, 30);
    for (const char* name : {"ALFA.bmp", "BUS.bmp", "AMDB4.bmp"})
        std::filesystem::remove(folder_.At(std::string("Data/") + name));
    ASSERT_EQ(mkfifo(folder_.At("Data/ALFA.bmp").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder_.At("Data/AMDB4.bmp"));
    std::filesystem::create_symlink(folder_.At("nowhere"), folder_.At("Data/BUS.bmp"));
    Set& set = Load();
    const std::vector<std::string> told = Texts();
    const std::set<std::string> texts(told.begin(), told.end());
    EXPECT_EQ(texts,
              (std::set<std::string>{"Файл " + Shown("Data/ALFA.bmp") + " не является обычным файлом!",
                                     "Файл " + Shown("Data/AMDB4.bmp") + " не является обычным файлом!",
                                     "Файл " + Shown("Data/BUS.bmp") + " не найден!"}));
    EXPECT_EQ(set.PictureOf(1), Placeholder);
}
#endif

// Read beside the making of the window: what LoadPictures then takes is what
// it would have read itself, and a read of another folder is not taken.
TEST_F(PictureSetTest, ReadingStartedBeforehand) {
    WriteAll(20, 30);
    std::filesystem::remove(folder_.At("Data/ZCX5.bmp"));
    set_.StartReading(folder_.Dir());
    Set& set = Load();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Файл " + Shown("Data/ZCX5.bmp") + " не найден!"});
    EXPECT_EQ(set.PictureOf(1).Path, Shown("Data/ALFA.bmp"));
    const std::vector<std::string> decoded = kit_.Log->DecodedSorted();
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), Shown("Data/ALFA.bmp")), 1) << "each file read once";

    TemporaryFolder other;
    set_.StartReading(other.Dir());
    messages_.clear();
    Load();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Файл " + Shown("Data/ZCX5.bmp") + " не найден!"});
    EXPECT_EQ(set.PictureOf(1).Path, Shown("Data/ALFA.bmp"));
}

}  // namespace
}  // namespace korvalen::ui::test
