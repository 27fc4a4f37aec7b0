#pragma once

// The behaviour every front end's template dialog keeps because the logic
// relies on it (ui/template_dialog_view.h), tested once for all of them.
// Each test binary gives a Driver for its front end, which opens the dialog
// as the main window does, acts as the user would, and reads the controls
// back:
//
//   void PlaceOwner(OwnerPlace place);  // before Run: where the main window stands
//   // The dialog over the main window with these texts, for the model TAXI;
//   // act runs while it is open (a dialog act leaves open is then cancelled).
//   // The texts of a confirmed entry; nothing once cancelled.
//   std::optional<TemplateTexts> Run(const TemplateTexts& initial, const std::function<void()>& act);
//   // While it is open:
//   bool IsOpen();  std::string Title();
//   std::string BoxText(TemplateBox box);
//   std::optional<TemplateBox> FocusedBox();  std::string SelectedText();  // of the focused box
//   void UserFocuses(TemplateBox box);        // as Tab gives it: the text selected
//   void UserFocusesButton(int button);       // as Tab gives it: 1 "Да", 2 "Отмена", 3 "?"
//   void UserPressesEnd();                    // the caret to the end of the focused box
//   void UserTypes(std::string_view keys);    // UTF-8, a key a character; '\b' deletes
//   void UserPresses(DialogKey key);          // to the focused control
//   void UserClicks(int button);  void UserClosesDialog();  // the close box
//   std::vector<DialogMessage> Messages();  bool MessagesOwnedByDialog();
//   DialogFrames Frames();
//
// and instantiates the suite: INSTANTIATE_TYPED_TEST_SUITE_P(Name, TemplateDialogContract, Driver).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/template_dialog_logic.h"
#include "ui/template_dialog_view.h"
#include "ui/window_layout.h"
#include "ui/window_place.h"

namespace korvalen::ui::test {

enum class OwnerPlace { LeftEdge, LeftOfScreen, Middle, RightEdge };
enum class DialogKey { Enter, Escape };

// The frames on the screen while the dialog is open.
struct DialogFrames {
    ScreenRect Owner;
    ScreenRect Dialog;
    ScreenRect WorkArea;
};

inline TemplateTexts Texts(std::string templateText, std::string remap, std::string angle) {
    return {std::move(templateText), std::move(remap), std::move(angle)};
}

template <class Driver>
class TemplateDialogContract : public ::testing::Test {
protected:
    // Each box focused as Tab gives it, its text replaced by typing.
    void Fill(const TemplateTexts& texts) {
        auto& d = driver_;
        const std::pair<TemplateBox, const std::string*> boxes[] = {{TemplateBox::Edit1, &texts.Template},
                                                                    {TemplateBox::Edit2, &texts.Remap},
                                                                    {TemplateBox::Edit3, &texts.Angle}};
        for (const auto& [box, text] : boxes) {
            d.UserFocuses(box);
            d.UserTypes(text->empty() ? std::string("\b") : *text);
        }
    }

    Driver driver_;
};

TYPED_TEST_SUITE_P(TemplateDialogContract);

TYPED_TEST_P(TemplateDialogContract, OpensWithTheTextsAndTheTemplateSelectedSoTypingReplacesIt) {
    auto& d = this->driver_;
    const TemplateTexts rows[] = {
        Texts("abc", "RND", "90"), Texts("abc", "5", ""),
        Texts(std::string(300, 'x'), "0", "0"),  // longer than typing allows: shown whole
    };
    for (const TemplateTexts& row : rows) {
        SCOPED_TRACE(row.Remap + "/" + row.Angle);
        const auto result = d.Run(row, [&] {
            EXPECT_EQ(d.Title(), TemplateDialogLayout.Title);
            EXPECT_EQ(d.BoxText(TemplateBox::Edit1), row.Template);
            EXPECT_EQ(d.BoxText(TemplateBox::Edit2), row.Remap);
            EXPECT_EQ(d.BoxText(TemplateBox::Edit3), row.Angle);
            EXPECT_EQ(d.FocusedBox(), TemplateBox::Edit1);
            EXPECT_EQ(d.SelectedText(), row.Template);
            d.UserTypes("zz");
            EXPECT_EQ(d.BoxText(TemplateBox::Edit1), "zz");
        });
        EXPECT_FALSE(result) << "left open, the dialog is cancelled";
    }
}

TYPED_TEST_P(TemplateDialogContract, ARejectedEntryKeepsTheDialogOpenWithItsBoxSelected) {
    auto& d = this->driver_;
    const std::string notANumber = "Неверное число";
    const std::string remapRange = "Цвет должен быть в\r\n диапазоне [0..35]";
    const std::string angleRange = "Угол должен быть в\r\n диапазоне [0..359]";
    const struct {
        const char *remap, *angle;
        std::string message;
        TemplateBox focus;
    } rows[] = {
        {"36", "", remapRange, TemplateBox::Edit2},
        {"x", "", notANumber, TemplateBox::Edit2},
        {"5", "360", angleRange, TemplateBox::Edit3},
        {"", "x", notANumber, TemplateBox::Edit3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.remap) + "/" + row.angle);
        const auto result = d.Run(Texts("old", "3", "45"), [&] {
            this->Fill(Texts("new", row.remap, row.angle));
            d.UserClicks(1);
            const std::vector<DialogMessage> messages = d.Messages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], (DialogMessage{row.message, "Ошибка", IconWarning}));
            EXPECT_TRUE(d.MessagesOwnedByDialog());
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusedBox(), row.focus);
            const std::string typed = row.focus == TemplateBox::Edit2 ? row.remap : row.angle;
            EXPECT_EQ(d.SelectedText(), typed);
            EXPECT_EQ(d.BoxText(TemplateBox::Edit2), row.remap) << "the entry stays as typed";
            EXPECT_EQ(d.BoxText(TemplateBox::Edit3), row.angle);
            d.UserTypes("7");
            EXPECT_EQ(d.BoxText(row.focus), "7") << "typing replaces the wrong entry";
        });
        EXPECT_FALSE(result) << "nothing is taken from a dialog that was not confirmed";
    }
}

TYPED_TEST_P(TemplateDialogContract, DaOrEnterInAnyBoxEndsWithTheTextsAsTyped) {
    auto& d = this->driver_;
    const TemplateTexts typed = Texts("шаблон ", "rnd", "270");
    const std::function<void()> ways[] = {
        [&] { d.UserClicks(1); },
        [&] {
            d.UserFocuses(TemplateBox::Edit1);
            d.UserPressesEnd();
            d.UserPresses(DialogKey::Enter);
        },
        [&] {
            d.UserFocuses(TemplateBox::Edit2);
            d.UserPresses(DialogKey::Enter);
        },
        [&] {
            d.UserFocuses(TemplateBox::Edit3);
            d.UserPresses(DialogKey::Enter);
        },
    };
    for (const auto& way : ways) {
        bool closed = false;
        const auto result = d.Run(Texts("old", "", ""), [&] {
            this->Fill(typed);
            way();
            closed = !d.IsOpen();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(result, typed);
        EXPECT_TRUE(d.Messages().empty());
    }
}

TYPED_TEST_P(TemplateDialogContract, EveryOtherWayOutCancels) {
    auto& d = this->driver_;
    const std::function<void()> ways[] = {
        [&] { d.UserClicks(2); },
        [&] {
            d.UserFocuses(TemplateBox::Edit2);
            d.UserPresses(DialogKey::Escape);
        },
        [&] { d.UserClosesDialog(); },
        [&] {
            d.UserFocusesButton(2);
            d.UserPresses(DialogKey::Enter);
        },
    };
    for (const auto& way : ways) {
        bool closed = false;
        const auto result = d.Run(Texts("keep", "", ""), [&] {
            this->Fill(Texts("lost", "7", ""));
            way();
            closed = !d.IsOpen();
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(result);
    }
}

TYPED_TEST_P(TemplateDialogContract, HelpPreviewsTheBoxesAsTheyStandAndLeavesTheDialogOpen) {
    auto& d = this->driver_;
    const DialogMessage help{
        "<строка-шаблон> + <цвет> + <угол> + <текущая модель>\r\nabc случайный цвет TAXI",
        "В буфере обмена будет:", IconInformation};
    const std::function<void()> ways[] = {
        [&] { d.UserClicks(3); },
        [&] {
            d.UserFocusesButton(3);
            d.UserPresses(DialogKey::Enter);  // Enter on a focused button presses that button
        },
    };
    for (const auto& way : ways) {
        const auto result = d.Run(Texts("old", "", ""), [&] {
            this->Fill(Texts("abc", "rnd", ""));
            way();
            EXPECT_EQ(d.Messages(), std::vector<DialogMessage>{help});
            EXPECT_TRUE(d.MessagesOwnedByDialog());
            EXPECT_TRUE(d.IsOpen());
        });
        EXPECT_FALSE(result);
    }
}

TYPED_TEST_P(TemplateDialogContract, TypingKeepsToTheLimitsAndTheCodePage) {
    auto& d = this->driver_;
    d.Run(Texts(std::string(300, 'b'), "", ""), [&] {
        d.UserPressesEnd();
        d.UserTypes("c");
        EXPECT_EQ(d.BoxText(TemplateBox::Edit1), std::string(300, 'b')) << "no typing past the limit";
        d.UserTypes("\b");
        EXPECT_EQ(d.BoxText(TemplateBox::Edit1).size(), 299u) << "but it can be shortened";
        d.UserTypes("c");
        EXPECT_EQ(d.BoxText(TemplateBox::Edit1).size(), 299u) << "and not lengthened while over the limit";

        d.UserFocuses(TemplateBox::Edit1);
        d.UserTypes(std::string(250, 'a'));
        EXPECT_EQ(d.BoxText(TemplateBox::Edit1), std::string(TemplateDialogLogic::TypedTemplateLimit, 'a'));
        d.UserFocuses(TemplateBox::Edit1);
        // A character the code page cannot hold becomes '?' as it is typed.
        d.UserTypes("Ша日ä\xF0\x9F\x98\x80");
        EXPECT_EQ(d.BoxText(TemplateBox::Edit1), "Ша???");
        const struct {
            TemplateBox box;
            const char *typed, *shown;
        } rows[] = {
            {TemplateBox::Edit2, "12345", "123"},
            {TemplateBox::Edit3, "3600", "360"},
            {TemplateBox::Edit3, "9日", "9?"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.typed);
            d.UserFocuses(row.box);
            d.UserTypes(row.typed);
            EXPECT_EQ(d.BoxText(row.box), row.shown);
        }
    });
}

// Centred on the main window, but the whole frame on the screen: at an edge,
// the centred dialog would begin off it.
TYPED_TEST_P(TemplateDialogContract, OpensCentredOnTheMainWindowWithinTheWorkArea) {
    auto& d = this->driver_;
    const struct {
        const char* name;
        OwnerPlace place;
    } rows[] = {
        {"left edge", OwnerPlace::LeftEdge},
        {"left of the screen", OwnerPlace::LeftOfScreen},
        {"middle", OwnerPlace::Middle},
        {"right edge", OwnerPlace::RightEdge},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        d.PlaceOwner(row.place);
        DialogFrames frames;
        d.Run({}, [&] { frames = d.Frames(); });
        const ScreenRect &place = frames.Dialog, &main = frames.Owner, &work = frames.WorkArea;
        EXPECT_GE(place.Left, work.Left);
        EXPECT_GE(place.Top, work.Top);
        EXPECT_LE(place.Right, work.Right);
        EXPECT_LE(place.Bottom, work.Bottom);
        // Only moved as far as it must: still centred on the main window from top to bottom.
        EXPECT_LE(std::abs((place.Top + place.Bottom) - (main.Top + main.Bottom)), 1);
        switch (row.place) {
            case OwnerPlace::Middle:
                EXPECT_LE(std::abs((place.Left + place.Right) - (main.Left + main.Right)), 1);
                break;
            case OwnerPlace::RightEdge: EXPECT_EQ(place.Right, work.Right); break;
            default: EXPECT_EQ(place.Left, work.Left); break;
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(TemplateDialogContract, OpensWithTheTextsAndTheTemplateSelectedSoTypingReplacesIt,
                            ARejectedEntryKeepsTheDialogOpenWithItsBoxSelected,
                            DaOrEnterInAnyBoxEndsWithTheTextsAsTyped, EveryOtherWayOutCancels,
                            HelpPreviewsTheBoxesAsTheyStandAndLeavesTheDialogOpen,
                            TypingKeepsToTheLimitsAndTheCodePage,
                            OpensCentredOnTheMainWindowWithinTheWorkArea);

}  // namespace korvalen::ui::test
