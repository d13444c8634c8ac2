// The pattern menu on the real text control: the page in its build order, the seventeen
// thumbnails fetched from 17 down to 1 and standing 1 to 17 at character 403, a thumbnail's click
// opening its pattern page, the outside scroll bar's range and page step and its thumb moving the
// top line, the kept position on a later show, a missing thumbnail, and texts of one line or none.

#include "app/screens/frm_pat_menu.h"
#include "tests/app/reference_screens/text_screens_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace referencetest {
namespace {

Texts Thumbnails() {
    Texts names;
    for (int pattern = 1; pattern <= 17; ++pattern)
        names.push_back((pattern < 10 ? "PA0" : "PA") + std::to_string(pattern));
    return names;
}

// The text's place on the screen, in pixels of the form.
constexpr user::RECT kTextArea{36, 55, 36 + 520, 55 + 330};

class PatternMenuTest : public TextScreensTest {
protected:
    void SetUp() override {
        TextScreensTest::SetUp();
        UseRealScreen("frmPatMenu");
    }
    forms::Form& ShowMenu() {
        Open();
        return Show("frmPatMenu");
    }
    app::frmPatMenu& Menu() { return static_cast<app::frmPatMenu&>(Loaded("frmPatMenu")); }
    forms::Control& Text() { return Menu().Item("ktxText"); }
    forms::Control& Scroller() { return Menu().Item("kscScroller"); }
    void CheckABarFor(const std::vector<std::string>& lines);
};

TEST_F(PatternMenuTest, ThePageIsBuiltInItsOrder) {
    forms::Form& menu = ShowMenu();
    Texts expected = {"MCOM/BACK", "PAME/HEAD", "PAME/PBOX"};
    for (int pattern = 17; pattern >= 1; --pattern)
        expected.push_back("PAME/" + Thumbnails()[static_cast<size_t>(pattern - 1)]);
    for (const char* object : {"PAME/PMTX", "MCOM/SCUP", "MCOM/SCDO", "MCOM/SCBA", "MCOM/SCTH", "MCOM/QUIN",
                               "MCOM/QUIN", "MCOM/QUIN", "MCOM/MMDO", "MCOM/MMOV", "MCOM/MMUP", "MCOM/PAIN",
                               "MCOM/PAIN", "MCOM/PAIN", "MCOM/SUDO", "MCOM/SUOV", "MCOM/SUUP", "MCOM/OPDO",
                               "MCOM/OPOV", "MCOM/OPUP", "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP"})
        expected.push_back(object);
    EXPECT_EQ(TakeObjects(), expected);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(IsVisible("frmPatMenu"));
    EXPECT_TRUE(menu.Item("kbaBackdrop").Get("Updates")->AsBool()) << "presented at the end of the build";
    EXPECT_EQ(PixelAt(menu, 620, 5), ColourOf("MCOM", "BACK"));
    EXPECT_EQ(PixelAt(menu, 40, 57), ColourOf("PAME", "PBOX")) << "the box stands over the text's corner";
    EXPECT_EQ(menu.Caption(), "Patterns");
    // The thumbnails stay clickable on a disabled text; Quit and Patterns are inactive.
    EXPECT_FALSE(*Text().Enabled());
    EXPECT_FALSE(*menu.Item("kimButton", 0).Enabled());
    EXPECT_FALSE(*menu.Item("kimButton", 2).Enabled());
    EXPECT_TRUE(*menu.Item("kimButton", 3).Enabled());
    EXPECT_EQ(Number(Text(), "MaxFrames"), 17);
    // The text's design settings and its font.
    EXPECT_EQ(Number(Text(), "LeftMargin"), 150);
    EXPECT_FALSE(Text().Get("Scrollbar")->AsBool());
    base::Result<com::Variant> font = Text().Get("Font");
    ASSERT_TRUE(font && font->AsObject());
    com::ComPtr<com::IDispatch> fontObject = com::QueryAs<com::IDispatch>(font->AsObject());
    EXPECT_EQ(com::GetProperty(*fontObject, "Name")->AsString(), "MS Sans Serif");
    EXPECT_FALSE(com::GetProperty(*fontObject, "Bold")->AsBool());
    // Links of type 1 are drawn as the text around them.
    Put(Text(), "LinkType", 1);
    EXPECT_EQ(Number(Text(), "LinkDisplayType"), 0);
}

TEST_F(PatternMenuTest, TheThumbnailsStandInOrderAtTheirCharacterAndOpenTheirPattern) {
    forms::Form& menu = ShowMenu();
    // The line that holds character 403 brings the thumbnails; from there down they come 1 to 17.
    Put(Text(), "TopIndex", app::kThumbnailTextIndex);
    const int32_t first = Number(Text(), "TopLine");
    Texts seen;
    for (int32_t top = first; top < Number(Text(), "NumLines") && seen.size() < 17; ++top) {
        Put(Text(), "TopLine", top);
        session->Run();
        for (const std::string& name : PicturesTopToBottom(menu, "PAME", Thumbnails(), kTextArea))
            if (std::find(seen.begin(), seen.end(), name) == seen.end())
                seen.push_back(name);
    }
    EXPECT_EQ(seen, Thumbnails());

    // A click on the fifth opens pattern 5's page, with the hourglass until that page is active.
    Put(Text(), "TopIndex", app::kThumbnailTextIndex);
    session->Run();
    user::POINT fifth{-1, -1};
    for (int32_t step = 0; step < 20 && fifth.x < 0; ++step) {
        fifth = FindPicture(menu, "PAME", "PA05", kTextArea);
        if (fifth.x < 0) {
            Put(Text(), "TopLine", Number(Text(), "TopLine") + 1);
            session->Run();
        }
    }
    ASSERT_GE(fifth.x, 0) << "thumbnail 5 never came into view";
    int16_t pointerAtLoad = -1;
    script.onLoad["frmPattern"] = [&](forms::Form&) { pointerAtLoad = App().Screen().MousePointer(); };
    session->Run(1000);
    ASSERT_TRUE(session->ClickForm(menu, fifth.x + 2, fifth.y + 2));
    session->Run();
    EXPECT_EQ(state->CurrentPatternID, 5);
    EXPECT_TRUE(IsVisible("frmPattern"));
    EXPECT_FALSE(IsVisible("frmPatMenu"));
    EXPECT_TRUE(IsLoaded("frmPatMenu")) << "hidden, never unloaded";
    EXPECT_EQ(pointerAtLoad, forms::kPointerHourglass);
}

TEST_F(PatternMenuTest, TheScrollBarRunsOverTheLinesAndMovesTheTopLine) {
    ShowMenu();
    const int32_t lines = Number(Text(), "NumLines");
    ASSERT_GT(lines, 40) << "forty lines of text and the thumbnails";
    EXPECT_EQ(Number(Scroller(), "MinValue"), 0);
    EXPECT_EQ(Number(Scroller(), "MaxValue"), lines - 1);
    EXPECT_EQ(Number(Scroller(), "PageInc"), Number(Text(), "BottomLine") - Number(Text(), "TopLine"));
    EXPECT_EQ(Number(Scroller(), "LineInc"), 1);
    EXPECT_EQ(Number(Scroller(), "MaxFrames"), 4);
    EXPECT_EQ(Number(Scroller(), "ThumbFrame"), 3);
    EXPECT_EQ(Number(Scroller(), "ThumbPosition"), 0);
    EXPECT_TRUE(Scroller().Visible());
    const int32_t pageStep = Number(Scroller(), "PageInc");

    // The thumb at 20 (ThumbChange from the control) makes line 20 the top line; the page step
    // keeps the value the build gave it.
    Put(Scroller(), "ThumbPosition", 20);
    session->Run();
    EXPECT_EQ(Number(Text(), "TopLine"), 20);
    EXPECT_EQ(Number(Scroller(), "PageInc"), pageStep);
    // A click on the lower arrow moves it a line.
    session->Run(1000);
    forms::Form& menu = Menu();
    ASSERT_TRUE(session->ClickForm(menu, 577 + 12, 57 + 213 - 5));
    session->Run();
    EXPECT_EQ(Number(Text(), "TopLine"), 21);
}

TEST_F(PatternMenuTest, AnotherShowKeepsThePlaceAndOnlyANewLoadStartsAtTheTop) {
    UseRealScreen("frmPattern");
    ShowMenu();
    Put(Scroller(), "ThumbPosition", 12);
    session->Run();
    ASSERT_EQ(Number(Text(), "TopLine"), 12);
    TakeObjects();
    // To a pattern page and back: the page was built once, where the user left it.
    Menu().ktxText_FrameClick(7);
    session->Run();
    ASSERT_TRUE(IsVisible("frmPattern"));
    TakeObjects();
    Show("frmPatMenu");
    EXPECT_FALSE(IsLoaded("frmPattern")) << "the menu's activation unloads the pattern page";
    EXPECT_TRUE(TakeObjects().empty()) << "not built again";
    EXPECT_EQ(Number(Text(), "TopLine"), 12);
    EXPECT_EQ(Number(Scroller(), "ThumbPosition"), 12);
    // The main menu unloads it; the next show builds it afresh at the top.
    Show("frmMainMenu");
    EXPECT_FALSE(IsLoaded("frmPatMenu"));
    Show("frmPatMenu");
    EXPECT_EQ(Number(Text(), "TopLine"), 0);
    EXPECT_EQ(Number(Scroller(), "ThumbPosition"), 0);
}

TEST_F(PatternMenuTest, AMissingThumbnailStopsTheBuildWithTheScreenShown) {
    library.Remove("PAME", "PA05");
    forms::Form& menu = ShowMenu();
    const Texts taken = TakeObjects();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), "PAME/PA05");
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "PAME/PA06"), 1) << "17 to 6 were inserted first";
    EXPECT_THAT(TakeMessages(), OnlyErrorHappened());
    EXPECT_TRUE(IsVisible("frmPatMenu"));
    EXPECT_FALSE(menu.Item("kbaBackdrop").Get("Updates")->AsBool()) << "no UpdateScreen";
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "MCOM/QUIN"), 0) << "the navigation bar is not built";
}

// The menu with `text` as its text (none when empty): the bar still runs over its lines, the
// buttons are built, and the thumb at either end leaves the text where it can be.
void PatternMenuTest::CheckABarFor(const std::vector<std::string>& lines) {
    std::erase_if(texts, [](const FixtureText& text) { return text.name == "PMTX"; });
    if (!lines.empty())
        texts.push_back({"PAME", "PMTX", RtfOfLines(lines), {}});
    forms::Form& menu = ShowMenu();
    EXPECT_EQ(TakeMessages().empty(), !lines.empty()) << "a missing text is a failing step";
    const int32_t count = Number(Text(), "NumLines");
    EXPECT_EQ(Number(Scroller(), "MaxValue"), count - 1);
    EXPECT_TRUE(Scroller().Visible());
    EXPECT_TRUE(menu.Item("kimButton", 5).Visible());
    EXPECT_TRUE(menu.Item("kbaBackdrop").Get("Updates")->AsBool());
    for (int32_t value : {0, count - 1}) {
        Menu().kscScroller_ThumbChange(value, 0);
        // Without a text there is no line to put at the top.
        EXPECT_EQ(Number(Text(), "TopLine"), count > 0 ? value : -1);
    }
}

TEST_F(PatternMenuTest, AOneLineTextGivesABarOfOneValue) {
    CheckABarFor({"A single line"});
}

TEST_F(PatternMenuTest, AMissingTextStillGivesTheThumbnailsTheBarAndTheButtons) {
    CheckABarFor({});
}

} // namespace
} // namespace referencetest
