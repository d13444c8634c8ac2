// The lesson menu: the three pages button by button, page turns, the fixed art reloaded after a
// hand-over, lesson starts, the clicks it refuses, a missing Lessons row, the screens it unloads
// when it becomes active, and the round trips through the main menu, the options screen and a
// lesson that unload the screen whose click is still running.

#include "app/screens/frm_less_menu.h"
#include "tests/app/reference_screens/reference_fixture.h"

#include <array>
#include <optional>
#include <vector>

namespace referencetest {
namespace {

struct PageRow {
    int16_t page;
    // Buttons 101 to 106: the stem of the pictures ("" hidden, with L13U in every frame), the Tag.
    std::array<const char*, 6> stems;
    std::array<const char*, 6> tags;
    bool next;
    bool previous;
};
const PageRow kPageTable[] = {
    {1, {"L01", "L02", "L03", "L04", "L05", "L06"}, {"99", "2", "3", "4", "5", "6"}, true, false},
    {2, {"L07", "L08", "L09", "L10", "L11", "L12"}, {"7", "8", "9", "10", "11", "12"}, true, true},
    {3, {"L13", "L14", "", "", "", ""}, {"14", "15", "9999", "9999", "9999", "9999"}, false, true},
};

// What a page build takes from the library, button by button (down, over, up).
Texts PageObjects(const PageRow& row) {
    Texts objects;
    for (const char* stem : row.stems)
        for (const char* frame : {"D", "O", "U"})
            objects.push_back(*stem ? "LM/" + std::string(stem) + frame : std::string("LM/L13U"));
    for (const char* code : {"NE", "PR"})
        for (const char* frame : {"DO", "OV", "UP"})
            objects.push_back("LM/" + std::string(code) + frame);
    return objects;
}

const Texts kFixedArt = {"MCOM/BACK", "LM/HEAD",   "MCOM/QUIN", "MCOM/QUIN", "MCOM/QUIN",
                         "MCOM/MMDO", "MCOM/MMOV", "MCOM/MMUP", "MCOM/PADO", "MCOM/PAOV",
                         "MCOM/PAUP", "MCOM/SUDO", "MCOM/SUOV", "MCOM/SUUP", "MCOM/OPDO",
                         "MCOM/OPOV", "MCOM/OPUP", "MCOM/LEIN", "MCOM/LEIN", "MCOM/LEIN"};

Texts Joined(Texts first, const Texts& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class LessonMenuTest : public ReferenceScreensTest {
protected:
    forms::Form& ShowMenu() {
        Open();
        forms::Form& menu = Show("frmLessMenu");
        return menu;
    }
    app::frmLessMenu& Menu() { return static_cast<app::frmLessMenu&>(Loaded("frmLessMenu")); }
    void TurnTo(int16_t page) {
        while (state->LessonMenuPage < page)
            Click(Menu(), "kimButton", 6);
        while (state->LessonMenuPage > page)
            Click(Menu(), "kimButton", 7);
    }
    std::string Group() {
        app::Procedure procedure(*state);
        return general.GroupName(procedure);
    }
    // The lesson's own menu button: the menu shown again, the lesson hidden.
    void BackFromTheLesson() {
        EXPECT_TRUE(App().Forms("frmLessMenu").Show());
        App().Forms("frmLesson").Hide();
        session->Run();
    }
};

TEST_F(LessonMenuTest, EachPageGivesEveryButtonItsPicturesTagAndState) {
    forms::Form& menu = ShowMenu();
    EXPECT_EQ(TakeObjects(), Joined(kFixedArt, PageObjects(kPageTable[0])));
    EXPECT_EQ(PixelAt(menu, 90, 50), ColourOf("LM", "L01U"));
    EXPECT_EQ(PixelAt(menu, 10, 10), ColourOf("LM", "HEAD"));
    EXPECT_FALSE(*menu.Item("kimButton", 0).Enabled());
    EXPECT_FALSE(*menu.Item("kimButton", 5).Enabled());
    EXPECT_TRUE(ButtonShown(menu, 1));
    EXPECT_EQ(menu.Item("kimButton", 6).ToolTipText(), "Next Lessons");
    EXPECT_EQ(menu.Item("kimButton", 7).ToolTipText(), "Previous Lessons");
    EXPECT_EQ(menu.Item("kimButton", 101).ToolTipText(), "");
    EXPECT_EQ(menu.Caption(), "Lesson Menu");
    EXPECT_EQ(menu.Width(), 9600);
    // The group of the lesson art, for the lesson that is started from here.
    app::Procedure procedure(*state);
    EXPECT_EQ(lcom.GroupName(procedure), "LCOM");
    EXPECT_FALSE(state->FormLoading);

    auto check = [&](const PageRow& row) {
        SCOPED_TRACE("page " + std::to_string(row.page));
        EXPECT_EQ(state->LessonMenuPage, row.page);
        for (int16_t cell = 0; cell < 6; ++cell) {
            const int16_t index = static_cast<int16_t>(101 + cell);
            EXPECT_EQ(menu.Item("kimButton", index).Tag(), row.tags[static_cast<size_t>(cell)]) << index;
            EXPECT_EQ(ButtonShown(menu, index), *row.stems[static_cast<size_t>(cell)] != '\0') << index;
        }
        EXPECT_EQ(ButtonShown(menu, 6), row.next);
        EXPECT_EQ(ButtonShown(menu, 7), row.previous);
        EXPECT_EQ(menu.Item("kimButton", 6).Tag(), "");
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    };
    check(kPageTable[0]);
    // Turning the page loads only the page's buttons.
    Click(menu, "kimButton", 6);
    EXPECT_EQ(TakeObjects(), PageObjects(kPageTable[1]));
    check(kPageTable[1]);
    EXPECT_EQ(FrameOf(menu, 6), 0) << "the menu leaves a clicked button up";
    Click(menu, "kimButton", 6);
    EXPECT_EQ(TakeObjects(), PageObjects(kPageTable[2]));
    check(kPageTable[2]);
    EXPECT_FALSE(menu.Item("kimButton", 103).Visible());
    Click(menu, "kimButton", 7);
    EXPECT_EQ(TakeObjects(), PageObjects(kPageTable[1]));
    check(kPageTable[1]);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LessonMenuTest, TheFixedArtIsLoadedAgainAfterEveryHandOver) {
    StandIn("frmOptions");
    struct Case {
        int16_t index;
        const char* target;
        bool menuStaysShown;
    };
    const Case cases[] = {{2, "frmPatMenu", false}, {3, "frmSupplies", false}, {4, "frmOptions", true}};
    ShowMenu();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.target);
        // The other screen chooses its own group.
        script.onLoad[row.target] = [&](forms::Form&) {
            app::Procedure procedure(*state);
            general.SetGroupName(procedure, "OPT");
        };
        int16_t pointerOnTheWay = -1;
        script.onActivate[row.target] = [&](forms::Form&) {
            pointerOnTheWay = App().Screen().MousePointer();
        };
        Click(Menu(), "kimButton", row.index);
        EXPECT_TRUE(IsVisible(row.target));
        EXPECT_EQ(IsVisible("frmLessMenu"), row.menuStaysShown);
        EXPECT_EQ(pointerOnTheWay, forms::kPointerHourglass);
        EXPECT_FALSE(state->LessonMenuBuilt);
        EXPECT_FALSE(state->Busy);
        // Back to the menu, which unloads the other screen and comes back on its page.
        const int16_t page = state->LessonMenuPage;
        EXPECT_TRUE(App().Forms("frmLessMenu").Show());
        App().Forms(row.target).Hide();
        session->Run();
        EXPECT_FALSE(IsLoaded(row.target));
        EXPECT_EQ(state->LessonMenuPage, page);
        TakeObjects();
        const bool forward = page == 1;
        Click(Menu(), "kimButton", forward ? 6 : 7);
        EXPECT_EQ(TakeObjects(), Joined(kFixedArt, PageObjects(kPageTable[forward ? 1 : 0])));
        EXPECT_EQ(Group(), "LM");
        EXPECT_TRUE(state->LessonMenuBuilt);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LessonMenuTest, ALessonButtonStartsItsLessonOverTheMenu) {
    struct Case {
        int16_t page;
        int16_t index;
        int32_t lesson;
        int32_t segment;
    };
    const Case cases[] = {
        {1, 101, 99, 9901}, {1, 106, 6, 601}, {2, 106, 12, 1201}, {3, 101, 14, 1401}, {3, 102, 15, 1501},
    };
    int16_t clicked = 0;
    int16_t pointerAtLoad = -1;
    std::vector<int16_t> framesAtLoad;
    script.onLoad["frmLesson"] = [&](forms::Form&) {
        pointerAtLoad = App().Screen().MousePointer();
        framesAtLoad.push_back(FrameOf(Menu(), clicked));
    };
    ShowMenu();
    for (const Case& row : cases) {
        SCOPED_TRACE("lesson " + std::to_string(row.lesson));
        TurnTo(row.page);
        TakeObjects();
        clicked = row.index;
        Click(Menu(), "kimButton", row.index);
        EXPECT_EQ(state->SQLText, "SELECT * FROM Lessons  WHERE LessonID = " + std::to_string(row.lesson));
        EXPECT_EQ(state->CurrentLessonID, row.lesson);
        EXPECT_EQ(state->CurrentLessonSegmentID, row.segment);
        EXPECT_TRUE(IsVisible("frmLesson"));
        EXPECT_TRUE(IsVisible("frmLessMenu")) << "the lesson covers the menu";
        EXPECT_EQ(pointerAtLoad, forms::kPointerHourglass);
        EXPECT_EQ(FrameOf(Menu(), row.index), 0);
        EXPECT_FALSE(state->Busy);
        EXPECT_FALSE(state->LessonMenuBuilt);
        EXPECT_TRUE(TakeObjects().empty()) << "no form but the lesson's is loaded for it";
        BackFromTheLesson();
        EXPECT_FALSE(IsLoaded("frmLesson")) << "every lesson starts from a fresh load";
    }
    EXPECT_EQ(framesAtLoad, std::vector<int16_t>(5, 2)) << "pressed while the lesson loads";
    EXPECT_EQ(Logged("Load"), Texts(5, "frmLesson"));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LessonMenuTest, ClicksDuringTheLoadOrAnotherClickChangeNothing) {
    ShowMenu();
    TakeObjects();
    for (bool* flag : {&state->FormLoading, &state->Busy}) {
        *flag = true;
        for (int16_t index : {101, 6, 2}) {
            Menu().kimButton_Click(index);
            EXPECT_EQ(FrameOf(Menu(), index), 0) << "not even the pressed frame";
        }
        *flag = false;
    }
    EXPECT_EQ(state->LessonMenuPage, 1);
    EXPECT_FALSE(IsLoaded("frmLesson"));
    EXPECT_FALSE(IsLoaded("frmPatMenu"));
    EXPECT_TRUE(TakeObjects().empty());
}

TEST_F(LessonMenuTest, ButtonsWithoutALessonSayNotYetAvailable) {
    ShowMenu();
    // The inactive Quit and Lesson Menu buttons take no click.
    Click(Menu(), "kimButton", 0);
    Click(Menu(), "kimButton", 5);
    EXPECT_TRUE(TakeMessages().empty());
    // If one reached the handler, or a hidden button of page 3 (Tag 9999), or a Tag that is not
    // a whole number of 16 bits: the message, nothing else.
    TurnTo(3);
    Menu().Item("kimButton", 101).SetTag("abc");
    Menu().Item("kimButton", 102).SetTag("70000");
    for (int16_t index : {0, 5, 103, 106, 101, 102}) {
        SCOPED_TRACE(index);
        Menu().kimButton_Click(index);
        EXPECT_EQ(TakeMessages(), Texts{"Not yet available"});
        EXPECT_EQ(FrameOf(Menu(), index), 0);
        EXPECT_FALSE(state->Busy);
    }
    EXPECT_EQ(session->MessageBoxes().Shown().back().title, "Tavelin");
    EXPECT_FALSE(IsLoaded("frmLesson"));
}

TEST_F(LessonMenuTest, LessonIdsByTag) {
    struct Case {
        const char* tag;
        std::optional<int16_t> id;
        bool startable;
    };
    const Case cases[] = {{"99", 99, true},  {"1", 1, true},      {"2", 2, true},        {"12", 12, true},
                          {"13", 13, false}, {"0", 0, false},     {"-3", -3, false},     {"14", 14, true},
                          {"15", 15, true},  {"16", 16, false},   {"9999", 9999, false}, {"abc", {}, false},
                          {"", {}, false},   {"70000", {}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(app::LessonIDOfTag(row.tag), row.id);
        EXPECT_EQ(row.id && app::IsStartableLesson(*row.id), row.startable);
    }
}

TEST_F(LessonMenuTest, AMissingLessonRowLeavesTheMenuOnScreenAndIdle) {
    rows = std::string(screenstest::kDefaultRows) +
           "table Lessons\nrow LessonID=99 FirstLessonSegmentID=9901 NextLessonID=-1\n"
           "row LessonID=5 FirstLessonSegmentID=null NextLessonID=-1\n";
    ShowMenu();
    state->CurrentLessonSegmentID = 4242;
    Click(Menu(), "kimButton", 104);
    EXPECT_EQ(TakeMessages(), Texts{"There is no Lesson record for LessonID: 4"});
    // A row whose first segment cannot be read starts nothing either.
    Click(Menu(), "kimButton", 105);
    EXPECT_EQ(TakeMessages(), Texts{"ErrorHappened"});
    for (int16_t index : {104, 105}) {
        EXPECT_EQ(FrameOf(Menu(), index), 0);
        EXPECT_TRUE(ButtonShown(Menu(), index));
    }
    EXPECT_FALSE(IsLoaded("frmLesson"));
    EXPECT_TRUE(IsVisible("frmLessMenu"));
    EXPECT_EQ(state->CurrentLessonSegmentID, 4242);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    EXPECT_FALSE(state->Busy);

    // Without LessonDebug nothing is said.
    state->settings.LessonDebug = false;
    Click(Menu(), "kimButton", 104);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(state->ErrorHappened);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
}

TEST_F(LessonMenuTest, ActivationUnloadsTheOtherContentScreensInOrder) {
    StandIn("frmOptions");
    Open();
    for (const char* name : {"frmSupplies", "frmPattern", "frmPatMenu", "frmGlossary", "frmOptions",
                             "frmTips", "frmLesson", "frmMainMenu"})
        ASSERT_TRUE(App().Forms(name).Load());
    Show("frmLessMenu");
    EXPECT_EQ(Logged("Unload"), (Texts{"frmLesson", "frmTips", "frmOptions", "frmGlossary", "frmPatMenu",
                                       "frmPattern", "frmSupplies"}));
    EXPECT_TRUE(IsLoaded("frmMainMenu"));
    EXPECT_TRUE(IsLoaded("frmStartup"));
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
}

TEST_F(LessonMenuTest, ScreensThatUnloadTheMenuOrItsCallerMidClickLeaveEveryClickWorking) {
    ShowMenu();
    TurnTo(2);
    // The main menu's activation unloads the lesson menu while its click still runs: the click
    // ends normally and the menu is destroyed afterwards.
    Click(Menu(), "kimButton", 1);
    EXPECT_TRUE(IsVisible("frmMainMenu"));
    EXPECT_FALSE(IsLoaded("frmLessMenu"));
    EXPECT_FALSE(state->Busy);
    EXPECT_TRUE(TakeMessages().empty()) << "the click's last frame went to a live control";
    // The main menu's Lesson Menu button brings a fresh menu on page 1, whose clicks work.
    Click(Loaded("frmMainMenu"), "kimButton", 5);
    ASSERT_TRUE(IsVisible("frmLessMenu"));
    EXPECT_EQ(state->LessonMenuPage, 1);
    Click(Menu(), "kimButton", 6);
    EXPECT_EQ(state->LessonMenuPage, 2);

    // The options screen, shown over the menu, goes back to it by its Lesson Menu button: the
    // menu's activation unloads the options screen while the options' click still runs.
    Click(Menu(), "kimButton", 4);
    ASSERT_TRUE(IsVisible("frmOptions"));
    Click(Loaded("frmOptions"), "kimButton", 5);
    EXPECT_FALSE(IsLoaded("frmOptions"));
    EXPECT_FALSE(state->Busy);
    TakeObjects();
    Click(Menu(), "kimButton", 6);
    EXPECT_EQ(state->LessonMenuPage, 3);
    EXPECT_EQ(TakeObjects(), Joined(kFixedArt, PageObjects(kPageTable[2])));

    // A lesson whose menu button comes back here from inside its own click.
    script.onActivate["frmLesson"] = [&](forms::Form& lesson) {
        session->Then([&] {
            App().RunHandler(lesson, [&] {
                EXPECT_TRUE(App().Forms("frmLessMenu").Show());
                lesson.Hide();
            });
        });
    };
    Click(Menu(), "kimButton", 101);
    EXPECT_FALSE(IsLoaded("frmLesson"));
    EXPECT_TRUE(IsVisible("frmLessMenu"));
    Click(Menu(), "kimButton", 7);
    EXPECT_EQ(state->LessonMenuPage, 2);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LessonMenuTest, AStoppedPageBuildNeverTakesThePageOutOfRange) {
    // Page 2 stops at button 103 and page 3 at button 102, so the Next of page 1 stays on.
    library.Remove("LM", "L09O");
    library.Remove("LM", "L14O");
    ShowMenu();
    for (int16_t expected : {2, 3, 3, 3}) {
        Click(Menu(), "kimButton", 6);
        EXPECT_EQ(state->LessonMenuPage, expected);
        EXPECT_TRUE(ButtonShown(Menu(), 6)) << "Next of page 1 is still there";
        EXPECT_THAT(TakeMessages(), OnlyErrorHappened());
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault) << "the menu is idle again";
        EXPECT_FALSE(state->Busy);
    }
    // Previous comes back down to a page that builds, and no further than page 1.
    for (int16_t expected : {2, 1, 1}) {
        Menu().kimButton_Click(7);
        EXPECT_EQ(state->LessonMenuPage, expected);
    }
    EXPECT_THAT(TakeMessages(), OnlyErrorHappened()) << "page 2 stops";
    EXPECT_TRUE(ButtonShown(Menu(), 101));
    EXPECT_FALSE(ButtonShown(Menu(), 7));
}

} // namespace
} // namespace referencetest
