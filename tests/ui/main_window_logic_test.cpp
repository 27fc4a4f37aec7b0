/*
 * Drives MainWindowLogic through a recording view that logs each thing the window would do as a
 * short string, and checks those logs with the selection state the logic keeps. The fixture builds
 * the logic from a settings text or from no file; creation_ holds what was logged while the window
 * was being created, and view_.Actions what came after. The rows trace key handling, control
 * changes, hints, painting, the template dialog, and saving or refusing to save the settings at
 * closing.
 */
#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "platform/files.h"
#include "recording_view.h"

namespace korvalen::ui::test {
namespace {

using Actions = std::vector<std::string>;
using MainWindow = LogicTest;

TEST_F(MainWindow, TheTracedEvent) {
    MainWindowLogic& logic = Create("[Model]\r\nLastModel=11\r\n");
    // The window's own step, with the slider placed from code...
    logic.FormKeyDown(vk::PageDown, 0, Focused::Other);
    EXPECT_EQ(logic.State().CurrentModel, 12);
    // The key step sets the slider from code; of the two redraws, one comes from the slider's
    // change event nested inside that step.
    EXPECT_EQ(view_.Actions, (Actions{"slider 12", "redraw", "redraw"}));
    // The nested change runs while the logic marks its controls as updating, so it only redraws
    // and does not move the model again.
    EXPECT_EQ(view_.UpdatingDuringSliderChange.back(), true) << "the nested change only redraws";
    // ...then the key reaches the slider, which moves by its page step.
    view_.UserMovesSlider(view_.Slider + 8);
    EXPECT_EQ(logic.State().CurrentModel, 20);
    EXPECT_EQ(ModelName(logic.State().CurrentModel), "GUNJEEP");
    logic.FormKeyDown('C', 0, Focused::Other);
    // The copied line is template, remap, angle and name; with an empty template it starts at the
    // remap, here 0 0 GUNJEEP.
    EXPECT_EQ(view_.Clipboard, (std::vector<std::string>{"0 0 GUNJEEP"}));
}

TEST_F(MainWindow, CreationSequence) {
    const struct {
        const char* name;
        // nullopt means no Settings.ini at all, which brings the not-found message first.
        std::optional<std::string> file;
        Actions actions;
        SelectionState state;  // ProgramDir left out
    } rows[] = {
        {"no file",
         std::nullopt,
         {"message 'Файл Settings.ini не найден' 'Ошибка' 48", "move 0,600", "radio 1", "load pictures",
          "slider 1", "remap 0", "angle '0'"},
         {"", "", 1, 0, false, 0, false, 1}},
        // RemEmpty=1 from the file gives way to what the remap list shows.
        {"settings",
         "[Position]\r\nLeft=16\r\nTop=32\r\n[Model]\r\nLastModel=11\r\nRemap=5\r\nAngle=90\r\n[SearchMode]"
         "\r\n"
         "SearchMode=3\r\n[String]\r\nString=abc\r\nRemEmpty=1\r\n",
         {"move 16,32", "radio 3", "load pictures", "slider 11", "redraw", "remap 5", "angle '90'"},
         {"", "abc", 11, 5, false, 90, false, 3}},
        {"empty angle and no remap",
         "[Model]\r\nRemap=37\r\nAngle=45\r\n[String]\r\nAngEmpty=1\r\n",
         {"move 0,600", "radio 1", "load pictures", "slider 1", "remap 37", "angle ''"},
         {"", "", 1, 37, true, 45, true, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindowLogic& logic = Create(row.file);
        EXPECT_EQ(creation_, row.actions);
        SelectionState state = logic.State();
        // ProgramDir is the fixture's own folder, so it is compared apart, against dir_.
        state.ProgramDir.clear();
        EXPECT_EQ(state, row.state);
        // Every slider change during creation happens while the controls are marked as updating,
        // and the mark is gone once creation ends.
        for (bool updating : view_.UpdatingDuringSliderChange) EXPECT_TRUE(updating);
        EXPECT_FALSE(logic.UpdatingControls());
        // The slider's focus waits for the first paint.
        EXPECT_TRUE(logic.FocusPending());
        EXPECT_EQ(logic.State().ProgramDir, dir_);
        // The picture set decodes the current model's picture first, so the first shown matches
        // the model read from the file.
        EXPECT_EQ(pictures_.ShownModel, row.state.CurrentModel) << "the picture first shown, decoded first";
    }
}

// The set's complaints become message boxes, each its own, in its order,
// before the controls take the settings (and so before the window shows).
TEST_F(MainWindow, PictureComplaintsAreShownWhileLoading) {
    // Each complaint is its own message, logged right after the pictures load and before the
    // slider takes model 11.
    pictures_.Complaints = {{"Файл /opt/korvalen/Data/ALFA.bmp не найден!"},
                            {"Файл /opt/korvalen/Data/BUS.bmp не удалось прочитать как рисунок BMP!"}};
    Create("[Model]\r\nLastModel=11\r\n");
    EXPECT_EQ(creation_, (Actions{"move 0,600", "radio 1", "load pictures",
                                  "message 'Файл /opt/korvalen/Data/ALFA.bmp не найден!' 'Ошибка' 0",
                                  "message 'Файл /opt/korvalen/Data/BUS.bmp не удалось прочитать как рисунок "
                                  "BMP!' 'Ошибка' 0",
                                  "slider 11", "redraw", "remap 0", "angle '0'"}));
}

// Models run from 1 to 64; on the form Page Down and Page Up move by one, Home goes to 1 and End
// to 64, Shift or not.
TEST_F(MainWindow, KeyTable) {
    const struct {
        const char* name;
        std::int32_t model;
        std::uint16_t key;
        unsigned modifiers;
        Focused focused;
        std::int32_t expectedModel;
        Actions actions;
    } rows[] = {
        {"page down", 11, vk::PageDown, 0, Focused::Other, 12, {"slider 12", "redraw", "redraw"}},
        {"page up", 11, vk::PageUp, 0, Focused::Other, 10, {"slider 10", "redraw", "redraw"}},
        {"home", 30, vk::Home, 0, Focused::Other, 1, {"slider 1", "redraw", "redraw"}},
        {"end", 30, vk::End, ModShift, Focused::Other, 64, {"slider 64", "redraw", "redraw"}},
        {"page down at 64", 64, vk::PageDown, 0, Focused::Other, 64, {}},
        {"page up at 1", 1, vk::PageUp, 0, Focused::Other, 1, {}},
        {"home at 1", 1, vk::Home, 0, Focused::Other, 1, {}},
        {"end at 64", 64, vk::End, 0, Focused::Other, 64, {}},
        {"page down in the angle box", 30, vk::PageDown, 0, Focused::AngleBox, 30, {}},
        {"page up in the angle box", 30, vk::PageUp, 0, Focused::AngleBox, 30, {}},
        {"home in the angle box", 30, vk::Home, 0, Focused::AngleBox, 30, {}},
        {"end in the angle box", 30, vk::End, 0, Focused::AngleBox, 30, {}},
        {"F1", 5, vk::F1, 0, Focused::Other, 5, {"message '" + AboutText() + "' 'О программе' 64"}},
        {"Esc", 5, vk::Escape, 0, Focused::AngleBox, 5, {"minimise"}},
        {"A", 5, 'A', 0, Focused::Other, 5, {"radio 3"}},
        {"S in the angle box", 5, 'S', 0, Focused::AngleBox, 5, {"radio 2"}},
        {"F with Ctrl", 5, 'F', ModCtrl, Focused::Other, 5, {"radio 1"}},
        {"Alt+X", 5, 'X', ModAlt, Focused::Other, 5, {"close"}},
        {"Alt+X in the angle box", 5, 'X', ModAlt, Focused::AngleBox, 5, {"close"}},
        {"X", 5, 'X', 0, Focused::Other, 5, {}},
        {"Ctrl+Alt+X", 5, 'X', ModCtrl | ModAlt, Focused::Other, 5, {}},
        {"Shift+Alt+X", 5, 'X', ModShift | ModAlt, Focused::Other, 5, {}},
        {"Win+Alt+X", 5, 'X', ModWin | ModAlt, Focused::Other, 5, {}},
        {"a key of no command", 5, 'Q', 0, Focused::Other, 5, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts a fresh window whose file gives the row's starting model.
        MainWindowLogic& logic = Create("[Model]\r\nLastModel=" + std::to_string(row.model) + "\r\n");
        logic.FormKeyDown(row.key, row.modifiers, row.focused);
        EXPECT_EQ(logic.State().CurrentModel, row.expectedModel);
        // The slider always ends on the model the state holds.
        EXPECT_EQ(view_.Slider, row.expectedModel);
        EXPECT_EQ(view_.Actions, row.actions);
    }
}

TEST_F(MainWindow, ModeLettersSetTheSearchModeThroughTheRadioButtons) {
    MainWindowLogic& logic = Create();
    const struct {
        std::uint16_t key;
        std::int32_t mode;
    } rows[] = {{'S', 2}, {'A', 3}, {'A', 3}, {'F', 1}};
    for (const auto& row : rows) {
        logic.FormKeyDown(row.key, 0, Focused::Other);
        EXPECT_EQ(logic.State().SearchMode, row.mode) << row.key;
        EXPECT_EQ(view_.Radio, row.mode);
    }
}

TEST_F(MainWindow, RandomChoiceGoesThroughTheSliderAndTheRemapList) {
    // With search mode 2 and the empty remap choice 37, each R both picks a model and draws a
    // remap.
    MainWindowLogic& logic =
        Create("[SearchMode]\r\nSearchMode=2\r\n[Model]\r\nLastModel=10\r\nRemap=37\r\n");
    ASSERT_TRUE(logic.State().RemapEmpty);
    std::vector<std::int32_t> picked;
    for (int press = 0; press < 4; ++press) {
        const std::int32_t before = logic.State().CurrentModel;
        const std::int32_t remapBefore = view_.Remap;
        view_.Actions.clear();
        logic.FormKeyDown('R', 0, Focused::Other);
        const std::int32_t model = logic.State().CurrentModel;
        picked.push_back(model);
        // A pick never repeats the model just shown, and in these presses every pick is of the
        // slow speed class.
        EXPECT_NE(model, before);
        EXPECT_EQ(ModelSpeedClass(model), SpeedClass::Slow);
        // The random model goes through the slider, so it is logged as slider set and redraw,
        // followed by the remap list set.
        EXPECT_EQ(view_.Actions, (Actions{"slider " + std::to_string(model), "redraw",
                                          "remap " + std::to_string(logic.State().RemapChoice)}));
        EXPECT_NE(logic.State().RemapChoice, remapBefore);
        // The drawn remap differs from the last one, stays at 35 or below, and clears the empty
        // mark.
        EXPECT_LE(logic.State().RemapChoice, 35);
        EXPECT_FALSE(logic.State().RemapEmpty);
        // Each pick is also kept in Recent().Models at index 2.
        EXPECT_EQ(logic.Recent().Models[2], model);
    }
    std::sort(picked.begin(), picked.end());
    // Sorting and removing duplicates proves the four picks were all different.
    EXPECT_EQ(std::unique(picked.begin(), picked.end()), picked.end()) << "four presses, four models";
}

TEST_F(MainWindow, ControlsByTheUser) {
    MainWindowLogic& logic = Create("[Model]\r\nAngle=90\r\n");
    // A move by the user is not logged as a slider set, only its redraw.
    view_.UserMovesSlider(33);
    EXPECT_EQ(logic.State().CurrentModel, 33);
    view_.UserMovesSlider(33);
    EXPECT_EQ(view_.Actions, (Actions{"redraw", "redraw"})) << "a report without a move still redraws";

    // Choice 37 of the remap list is the empty choice; 36 is a real one and clears RemapEmpty.
    logic.ComboBoxEx1Change(37);
    EXPECT_EQ(logic.State().RemapChoice, 37);
    EXPECT_TRUE(logic.State().RemapEmpty);
    logic.ComboBoxEx1Change(36);
    EXPECT_FALSE(logic.State().RemapEmpty);

    const struct {
        const char* text;
        std::int32_t angle;
        bool empty;
    } rows[] = {
        {"400", 90, false}, {"", 90, true},      {"45", 45, false},   {"12a", 45, false}, {"$10", 16, false},
        {"-1", 16, false},  {"359", 359, false}, {"360", 359, false}, {" 7", 7, false},   {"7 ", 7, false},
    };
    for (const auto& row : rows) {
        logic.ComboBox1Change(row.text);
        EXPECT_EQ(logic.State().Angle, row.angle) << row.text;
        EXPECT_EQ(logic.State().AngleEmpty, row.empty) << row.text;
    }
}

TEST_F(MainWindow, CopyAndItsFailure) {
    MainWindowLogic& logic =
        Create("[Model]\r\nLastModel=11\r\nRemap=5\r\nAngle=90\r\n[String]\r\nString=abc\r\n");
    logic.Button1Click();
    // Button1 copies template, remap, angle and model name: abc 5 90 COPCAR for model 11.
    EXPECT_EQ(view_.Clipboard, (std::vector<std::string>{"abc 5 90 COPCAR"}));
    view_.ClipboardWorks = false;
    logic.FormKeyDown('C', 0, Focused::Other);
    // When the clipboard cannot be opened the copy by key reports an error and puts nothing on it.
    EXPECT_EQ(view_.Actions, (Actions{"error 'Cannot open clipboard'"}));
}

TEST_F(MainWindow, Hints) {
    MainWindowLogic& logic =
        Create("[Model]\r\nLastModel=11\r\nRemap=5\r\nAngle=90\r\n[String]\r\nString=abc\r\n");
    logic.Button1MouseMove();
    logic.Button3MouseMove();
    // Button1's hint is the line a copy would give, Button3's the summary of the settings.
    EXPECT_EQ(view_.Actions, (Actions{"hint Button1 'abc 5 90 COPCAR'",
                                      "hint Button3 '" + SettingsSummary(logic.State()) + "'"}));
    // The recording view's box is 60 x 66.
    const struct {
        std::int32_t x, y;
        bool caption;
    } rows[] = {{1, 1, true}, {60, 66, true}, {0, 5, false}, {5, 0, false}, {61, 5, false}, {5, 67, false}};
    for (const auto& row : rows) {
        view_.Actions.clear();
        logic.FormMouseMove(row.x, row.y);
        EXPECT_EQ(view_.Actions,
                  (Actions{row.caption ? "hint form '" + ModelCaption(logic.State()) + "'" : "hint form ''"}))
            << row.x << "," << row.y;
    }
}

// A screen reader reads the hints without the pointer, as often as it likes:
// asking writes no hint and uses up no draw, so the line told is the line
// the next copy puts on the clipboard, random remap and all.
TEST_F(MainWindow, HintsAsAScreenReaderReadsThem) {
    MainWindowLogic& logic =
        Create("[Model]\r\nLastModel=11\r\nRemap=36\r\nAngle=90\r\n[String]\r\nString=abc\r\n");
    view_.Actions.clear();
    const std::string told = logic.HintNow(HintOf::Button1);
    // Asking twice gives the same line, because the drawn remap is kept until a copy uses it.
    EXPECT_EQ(logic.HintNow(HintOf::Button1), told);
    EXPECT_EQ(logic.HintNow(HintOf::Button3), SettingsSummary(logic.State()));
    // The form's hint gives the model's number and name.
    EXPECT_EQ(logic.HintNow(HintOf::Form), "Модель № 11 (COPCAR)");
    EXPECT_EQ(view_.Actions, Actions{});
    logic.FormKeyDown('C', 0, Focused::Other);
    EXPECT_EQ(view_.Clipboard, (std::vector<std::string>{told}));
    // After the copy the kept draw is spent, and the next hint holds a new one.
    EXPECT_NE(logic.HintNow(HintOf::Button1), told) << "the next copy draws anew";
}

TEST_F(MainWindow, FirstPaintFocusesTheSliderOnce) {
    MainWindowLogic& logic = Create("[Model]\r\nLastModel=64\r\n");
    // The first paint returns the model with its name, 64 and ZCX5, and gives the slider its
    // focus.
    const ModelView first = logic.FormPaint();
    EXPECT_EQ(first.Model, 64);
    EXPECT_EQ(first.Name, "ZCX5");
    logic.FormPaint();
    // The second paint no longer focuses, so a single focus action is logged.
    EXPECT_EQ(view_.Actions, (Actions{"focus slider"}));
    EXPECT_FALSE(logic.FocusPending());
}

TEST_F(MainWindow, PaintPlacesTheBoxThePictureAndTheName) {
    MainWindowLogic& logic = Create("[Model]\r\nLastModel=11\r\n");
    const struct {
        const char* name;
        PictureBoxSize box;
        std::optional<PictureSize> picture;
        std::optional<PaintRect> frame;
        PaintPoint pictureAt, nameAt;
    } rows[] = {
        {"even sizes", {60, 66}, PictureSize{40, 30}, PaintRect{1, 1, 60, 66}, {10, 18}, {70, 10}},
        // Each half is rounded down on its own, measured from 0.
        {"odd sizes", {61, 67}, PictureSize{41, 31}, PaintRect{1, 1, 61, 67}, {10, 18}, {71, 10}},
        {"as wide as the box", {60, 66}, PictureSize{60, 66}, PaintRect{1, 1, 60, 66}, {0, 0}, {70, 10}},
        {"no pictures", {0, 0}, std::nullopt, std::nullopt, {0, 0}, {10, 10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pictures_.BoxSize = row.box;
        pictures_.Picture = row.picture;
        const ModelView view = logic.FormPaint();
        EXPECT_EQ(view.Model, 11);
        EXPECT_EQ(view.Name, "COPCAR");
        EXPECT_EQ(view.Box, row.frame);
        // The picture's place only counts when a frame is painted.
        if (row.frame) {
            EXPECT_EQ(view.PictureAt, row.pictureAt);
        }
        EXPECT_EQ(view.NameAt, row.nameAt);
    }
}

TEST_F(MainWindow, EditTemplateOpensWithTheStateAndAppliesTheAnswer) {
    const struct {
        const char* name;
        std::string settings;
        // The texts the dialog opens with: template, remap and angle; remap 36 opens as RND, and
        // an empty remap or angle opens as an empty text.
        TemplateTexts opened;
        std::optional<TemplateTexts> answer;
        Actions actions;  // after the dialog
        SelectionState state;
    } rows[] = {
        {"confirmed",
         "[Model]\r\nRemap=3\r\nAngle=45\r\n",
         {"", "3", "45"},
         TemplateTexts{"abc", "5", "90"},
         {"remap 5", "angle '90'"},
         {"", "abc", 1, 5, false, 90, false, 1}},
        {"both empty",
         "[Model]\r\nRemap=3\r\nAngle=45\r\n",
         {"", "3", "45"},
         TemplateTexts{"", "", ""},
         {"remap 37", "angle ''"},
         {"", "", 1, 37, true, 45, true, 1}},
        {"random",
         "[Model]\r\nRemap=36\r\n",
         {"", "RND", "0"},
         TemplateTexts{"t", "rnd", "$10"},
         {"remap 36", "angle '$10'"},
         {"", "t", 1, 36, false, 16, false, 1}},
        {"opened empty",
         "[Model]\r\nRemap=37\r\n[String]\r\nString=x\r\nAngEmpty=1\r\n",
         {"x", "", ""},
         TemplateTexts{"x", "35", " 7"},
         {"remap 35", "angle ' 7'"},
         {"", "x", 1, 35, false, 7, false, 1}},
        {"cancelled",
         "[Model]\r\nRemap=3\r\nAngle=45\r\n[String]\r\nString=old\r\n",
         {"old", "3", "45"},
         std::nullopt,
         {},
         {"", "old", 1, 3, false, 45, false, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindowLogic& logic = Create(row.settings);
        // The recording view hands out the queued answer when the dialog opens.
        view_.DialogAnswers.push_back(row.answer);
        logic.Button3Click();
        // One click opens the dialog exactly once.
        ASSERT_EQ(view_.DialogOpenedWith.size(), 1u);
        EXPECT_EQ(view_.DialogOpenedWith[0], row.opened);
        Actions expected{"dialog ALFA"};
        expected.insert(expected.end(), row.actions.begin(), row.actions.end());
        EXPECT_EQ(view_.Actions, expected) << "nothing is redrawn";
        SelectionState state = logic.State();
        state.ProgramDir.clear();
        EXPECT_EQ(state, row.state);
    }
}

TEST_F(MainWindow, DestroySavesOnce) {
    MainWindowLogic& logic = Create("[Mine]\r\nNote=kept\r\n");
    view_.Place = WindowPlace{100, 200};
    view_.UserMovesSlider(33);
    logic.ComboBoxEx1Change(37);
    logic.ComboBox1Change("");
    // The second destroy logs and saves nothing more.
    logic.FormDestroy();
    logic.FormDestroy();
    // The redraw is the slider move's; freeing the pictures happens once.
    EXPECT_EQ(view_.Actions, (Actions{"redraw", "free pictures"}));
    const std::string saved = ReadSettings();
    // A section the program does not know stays at the start of the saved file.
    EXPECT_EQ(saved.rfind("[Mine]\r\nNote=kept\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("Left=100\r\nTop=200\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LastModel=33\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Remap=37\r\n"), std::string::npos) << saved;
    // The empty angle and empty remap marks are written in that order.
    EXPECT_NE(saved.find("AngEmpty=1\r\nRemEmpty=1\r\n"), std::string::npos) << saved;
}

// The place saved at closing: the window's, none while maximised (the file
// keeps its last normal place), and where the system never tells the window
// its place (a Wayland client, whose frame reads 0,0), the place it started
// with, so a later start on X11 opens where the user left it there.
TEST_F(MainWindow, PlaceSavedAtClosing) {
    const struct {
        std::string name;
        std::string settings;
        std::optional<WindowPlace> current;
        bool known;
        std::string saved;
    } rows[] = {
        {"known", "[Position]\r\nLeft=300\r\nTop=200\r\n", WindowPlace{100, 150}, true,
         "Left=100\r\nTop=150\r\n"},
        {"maximised", "[Position]\r\nLeft=300\r\nTop=200\r\n", std::nullopt, true, "Left=300\r\nTop=200\r\n"},
        {"unknown", "[Position]\r\nLeft=300\r\nTop=200\r\n", WindowPlace{0, 0}, false,
         "Left=300\r\nTop=200\r\n"},
        {"unknown, out of range at the start", "[Position]\r\nLeft=5000\r\nTop=200\r\n", WindowPlace{0, 0},
         false, "Left=0\r\nTop=200\r\n"},
        {"unknown, no place in the file", "[Model]\r\nLastModel=3\r\n", WindowPlace{0, 0}, false,
         "Left=0\r\nTop=600\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindowLogic& logic = Create(row.settings);
        view_.Place = row.current;
        // KnowsPlace tells the logic whether the system reports the window's place at all.
        view_.KnowsPlace = row.known;
        logic.FormDestroy();
        const std::string saved = ReadSettings();
        EXPECT_NE(saved.find(row.saved), std::string::npos) << saved;
    }
}

// A Settings.ini that is there but cannot be read at the start: the window
// says so, works with the defaults, and leaves the file as it was at closing.
// Where the save goes to a file of the user's own instead (the unreadable one
// only gave the first values), the session's settings go there.
TEST_F(MainWindow, SettingsUnreadableAtTheStartAreNotSavedOver) {
    static const std::string kept =
        "[Position]\r\nLeft=16\r\n[Model]\r\nLastModel=11\r\n[String]\r\nString=mine\r\n";
    const std::string userFile = "/home/user/.config/korvalen/Settings.ini";
    const struct {
        const char* name;
        platform::ProfileFile atStart;
        std::string reason;
    } rows[] = {
        {"no permission", {platform::ProfileFile::Unreadable, {}, "Permission denied"}, "Permission denied"},
        {"sharing violation",
         {platform::ProfileFile::Unreadable, {}, "Sharing violation."},
         "Sharing violation."},
        {"over the size limit", {platform::ProfileFile::TooLarge, {}, {}}, TooLargeReason()},
    };
    // Each reason runs twice: once saving to the file that could not be read, once saving to a
    // file of the user's own.
    for (const bool shared : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (shared ? ", saved to the user's own file" : ""));
            // A fresh store for each run, so no earlier file or save count carries over.
            stored_ = StoredSettings();
            stored_.Files[stored_.ReadPath] = kept;
            stored_.AtStart = row.atStart;
            if (shared) stored_.WritePath = userFile;
            MainWindowLogic& logic = Start();
            // The message names the user's file only when the save goes there.
            const std::string message =
                UnreadableSettingsText(stored_.ReadPath, row.reason, shared ? userFile : "");
            EXPECT_EQ(creation_, (Actions{"message '" + message + "' 'Ошибка' 48", "move 0,600", "radio 1",
                                          "load pictures", "slider 1", "remap 0", "angle '0'"}));
            // Nothing from the unreadable file is taken: the template is empty and the model is 1.
            EXPECT_EQ(logic.State().Template, "");
            EXPECT_EQ(logic.State().CurrentModel, 1);

            view_.Place = WindowPlace{100, 200};
            view_.UserMovesSlider(33);
            logic.FormDestroy();
            EXPECT_EQ(view_.Actions, (Actions{"redraw", "free pictures"}))
                << "nothing more to say at closing";
            // The unreadable file is never overwritten, whichever way the save goes.
            EXPECT_EQ(stored_.Files[stored_.ReadPath], kept);
            // A save happens only when it goes to the user's own file, which then holds this
            // session's model 33.
            EXPECT_EQ(stored_.Saves, shared ? 1 : 0);
            if (shared) {
                const std::string& saved = stored_.Files[userFile];
                EXPECT_NE(saved.find("LastModel=33\r\n"), std::string::npos) << saved;
            }
        }
    }
}

TEST_F(MainWindow, UnreadableSettingsMessage) {
    EXPECT_EQ(
        UnreadableSettingsText("/opt/korvalen/Settings.ini", "Permission denied"),
        "Не удалось прочитать файл настроек\r\n/opt/korvalen/Settings.ini\r\n(Permission denied).\r\n\r\n"
        "Программа работает с настройками по умолчанию. Этот файл при выходе не будет перезаписан, "
        "поэтому изменения настроек за этот сеанс не сохранятся.");
    const std::string start =
        "Не удалось прочитать файл настроек\r\nC:\\Korvalen\\Settings.ini\r\n(Sharing violation).";
    EXPECT_EQ(
        UnreadableSettingsText("C:\\Korvalen\\Settings.ini", "Sharing violation.").substr(0, start.size()),
        start)
        << "one full stop after the system's words";
    EXPECT_EQ(
        UnreadableSettingsText("/opt/korvalen/Settings.ini", "Permission denied",
                               "/home/user/.config/korvalen/Settings.ini"),
        "Не удалось прочитать файл настроек\r\n/opt/korvalen/Settings.ini\r\n(Permission denied).\r\n\r\n"
        "Программа работает с настройками по умолчанию. Настройки этого сеанса при выходе будут сохранены "
        "в файл\r\n/home/user/.config/korvalen/Settings.ini.");
    // The size limit in the reason is 16 MB.
    EXPECT_EQ(TooLargeReason(), "файл больше 16 МБ: такой большой файл настроек программа не читает");
}

// The folder may not be used: nothing was read there, and the window says
// where it would have saved and why it will not.
TEST_F(MainWindow, SettingsFolderRefusedAtTheStart) {
    const struct {
        const char* name;
        std::string writePath, reason, message;
    } rows[] = {
        {"another user's home", "/home/b/.config/korvalen/Settings.ini",
         "домашняя папка /home/b на пути к папке настроек принадлежит другому пользователю",
         "Файл настроек\r\n/home/b/.config/korvalen/Settings.ini\r\nне используется (домашняя папка /home/b "
         "на пути "
         "к папке настроек принадлежит другому пользователю).\r\n\r\nПрограмма работает с настройками по "
         "умолчанию. Настройки этого сеанса при выходе не сохранятся."},
        {"no user folder", "", "не найдена папка пользователя для настроек",
         "Настройки не сохраняются: не найдена папка пользователя для настроек.\r\n\r\nПрограмма работает с "
         "настройками по умолчанию. Настройки этого сеанса при выходе не сохранятся."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stored_ = StoredSettings();
        // A refused folder means nothing was read, and the write path given is only named in the
        // message.
        stored_.AtStart = {platform::ProfileFile::Refused, {}, row.reason};
        stored_.WritePath = row.writePath;
        MainWindowLogic& logic = Start();
        EXPECT_EQ(creation_, (Actions{"message '" + row.message + "' 'Ошибка' 48", "move 0,600", "radio 1",
                                      "load pictures", "slider 1", "remap 0", "angle '0'"}));
        logic.FormDestroy();
        // Without a slider move the only action at closing is freeing the pictures, and nothing is
        // saved.
        EXPECT_EQ(view_.Actions, (Actions{"free pictures"})) << "nothing more to say at closing";
        EXPECT_EQ(stored_.Saves, 0);
    }
}

TEST_F(MainWindow, SaveFailures) {
    const struct {
        const char* name;
        bool folderGone;
        std::optional<std::string> error;
        Actions actions;
    } rows[] = {
        {"the program's folder deleted",
         true,
         std::nullopt,
         {"free pictures", "message 'Каталог удалён!' 'Ошибка' 48"}},
        {"the file refused",
         false,
         "Unable to write to /opt/korvalen/Settings.ini",
         {"free pictures", "error 'Unable to write to /opt/korvalen/Settings.ini'"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindowLogic& logic = Create("[Model]\r\nLastModel=11\r\n");
        stored_.FolderGone = row.folderGone;
        stored_.SaveError = row.error;
        logic.FormDestroy();
        EXPECT_EQ(view_.Actions, row.actions);
        // A failed save leaves the file exactly as it was read at the start.
        EXPECT_EQ(ReadSettings(), "[Model]\r\nLastModel=11\r\n");
    }
}

}  // namespace
}  // namespace korvalen::ui::test
