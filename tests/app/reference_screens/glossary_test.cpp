// The glossary and the index on the real text control: both modes and an unknown one, the
// symbols picture in glossary mode only, the letter tabs' hot spots and FindTab (a hit moves the
// text and the thumb, a miss says so), references followed once per click in index mode (lessons
// with their step, the other screens, the message, texts that are no reference), clicks ignored
// in glossary mode, the loading picture at the click, and a lesson that cannot start.

#include "app/navigation_bar.h"
#include "app/screens/frm_glossary.h"
#include "tests/app/reference_screens/text_screens_fixture.h"

#include <array>
#include <cmath>
#include <string>

namespace referencetest {
namespace {

// The text's place, in pixels of the form, and where its first line shows (its top and left
// margins are 360 twips, 24 pixels).
constexpr int kTextLeft = 4;
constexpr int kTextTop = 141;
// 4 + 24 + 12 = 40: past the left margin and a little into the first line, so that a click lands
// on its characters.
constexpr int kFirstLineX = kTextLeft + 24 + 12;
// 141 + 24 + 6 = 171, inside the height of the first line below the top margin.
constexpr int kFirstLineY = kTextTop + 24 + 6;

// The expected loading order of the button pictures, three for each of the six buttons. The first
// button has the same picture three times, matching the inactive Quit button.
const Texts kNavigation = {"MCOM/QUIN", "MCOM/QUIN", "MCOM/QUIN", "MCOM/MMDO", "MCOM/MMOV", "MCOM/MMUP",
                           "MCOM/PADO", "MCOM/PAOV", "MCOM/PAUP", "MCOM/SUDO", "MCOM/SUOV", "MCOM/SUUP",
                           "MCOM/OPDO", "MCOM/OPOV", "MCOM/OPUP", "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP"};
const Texts kScrollArt = {"GLOS/SCUP", "GLOS/SCDO", "GLOS/SCBA", "GLOS/SCTH"};

// Keeps order and repeats, which matters because the glossary is expected to load GLOS/GLOS twice.
Texts Joined(std::initializer_list<Texts> parts) {
    Texts joined;
    for (const Texts& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Runs the real glossary form with its text control. A test first adjusts texts or rows, then
// calls ShowIn with a mode, and only then searches, clicks or reads properties.
class GlossaryTest : public TextScreensTest {
protected:
    void SetUp() override {
        TextScreensTest::SetUp();
        UseRealScreen("frmGlossary");
        // Prefix and suffix turn a tab's name into the heading searched for in the text: tab A
        // looks for "-- A --".
        state->TabHeadPrefix = "-- ";
        state->TabHeadSuffix = " --";
    }
    forms::Form& ShowIn(const std::string& mode) {
        // The mode has to be set before the form is shown, because loading chooses the text,
        // heading and pictures by it.
        state->GlossaryMode = mode;
        Open();
        return Show("frmGlossary");
    }
    // The cast is unchecked and holds only because SetUp puts the real screen behind this name.
    app::frmGlossary& Glossary() { return static_cast<app::frmGlossary&>(Loaded("frmGlossary")); }
    forms::Control& Text() { return Glossary().Item("ktxText"); }
    // Searches from the first character to the last, NumChars - 1, and returns the index of the
    // match. A failed call and an answer that is no number both become -1.
    int32_t Find(const std::string& what) {
        std::array<com::Variant, 4> arguments = {
            com::Variant::FromI4(0), com::Variant::FromI4(Number(Text(), "NumChars") - 1),
            com::Variant::FromBool(true), com::Variant::FromString(what)};
        base::Result<com::Variant> found = Text().Call("FindText", arguments);
        base::Result<int32_t> index =
            found ? found->ToI4() : base::Result<int32_t>(base::Failure{found.Error()});
        return index ? *index : -1;
    }
    // The line that holds `what` at the top, then a click on it (on the reference's link).
    void ClickLineOf(const std::string& what) {
        forms::Form& glossary = Glossary();
        const int32_t at = Find(what);
        // A fatal check leaves only this helper, not the test that called it, so the test goes on
        // without a click having been made.
        ASSERT_GE(at, 0) << what;
        // Scrolling the match to the top puts its line at a known place, so the fixed point 40,
        // 171 hits it wherever it stands in the text.
        Put(Text(), "TopIndex", at);
        session->Run(1000);
        ASSERT_TRUE(session->ClickForm(glossary, kFirstLineX, kFirstLineY));
        session->Run();
    }
};

TEST_F(GlossaryTest, TheGlossaryLoadsItsTextTwiceAroundTheSymbolsPicture) {
    forms::Form& glossary = ShowIn("Glossary");
    // The order is part of the check: the text is loaded, then the symbols picture, then the text
    // again, with the heading, scroll bar and buttons after them.
    EXPECT_EQ(TakeObjects(),
              Joined({{"MCOM/BACK", "GLOS/TABS", "GLOS/GLOS", "GLOS/SYMB", "GLOS/GLOS", "GLOS/GLHE"},
                      kScrollArt,
                      kNavigation}));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(IsVisible("frmGlossary"));
    EXPECT_EQ(glossary.Caption(), "Glossary");
    EXPECT_EQ(PixelAt(glossary, 5, 5), ColourOf("GLOS", "GLHE"));
    // The one frame is the inserted symbols picture; the index, which inserts none, has 0.
    EXPECT_EQ(Number(Text(), "MaxFrames"), 1);
    EXPECT_FALSE(glossary.Item("kimLoading").Visible());
    // No navigation button stands for this screen: only Quit is inactive.
    EXPECT_FALSE(*glossary.Item("kimButton", 0).Enabled());
    for (int16_t index = 1; index <= 5; ++index)
        EXPECT_TRUE(*glossary.Item("kimButton", index).Enabled()) << index;
    // The symbols picture shows at the end of the text, after the Symbols heading.
    const user::RECT area{kTextLeft, kTextTop, kTextLeft + 567, kTextTop + 257};
    Put(Text(), "TopLine", Number(Text(), "NumLines") - 1);
    session->Run();
    bool seen = false;
    // The exact line of the picture is not assumed: the search goes up from the last line, draws
    // after each step and stops at the first position where the picture is seen.
    for (int32_t top = Number(Text(), "NumLines") - 1; top >= 0 && !seen; --top) {
        Put(Text(), "TopLine", top);
        session->Run();
        seen = FindPicture(glossary, "GLOS", "SYMB", area).x >= 0;
    }
    EXPECT_TRUE(seen);
    // The reference links are drawn as text.
    Put(Text(), "LinkType", 1);
    EXPECT_EQ(Number(Text(), "LinkDisplayType"), 0);
}

TEST_F(GlossaryTest, TheIndexHasItsTextAndLoadingPictureAndNoSymbols) {
    forms::Form& glossary = ShowIn("Index");
    // The loading picture is fetched along with the index text but must stay hidden until a
    // reference is clicked.
    EXPECT_EQ(
        TakeObjects(),
        Joined({{"MCOM/BACK", "GLOS/TABS", "GLOS/INDX", "GLOS/LOAD", "GLOS/INHE"}, kScrollArt, kNavigation}));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Number(Text(), "MaxFrames"), 0) << "no picture is inserted";
    EXPECT_FALSE(glossary.Item("kimLoading").Visible());
    EXPECT_EQ(PixelAt(glossary, 5, 5), ColourOf("GLOS", "INHE"));
}

TEST_F(GlossaryTest, AnUnknownModeSaysSoAndStillSetsUpTheTabs) {
    // Only the case differs from the valid "Glossary", so this also shows that mode names are
    // compared exactly.
    forms::Form& glossary = ShowIn("glossary");
    EXPECT_EQ(TakeMessages(), Texts{"Option Type not handled"});
    EXPECT_EQ(TakeObjects(), (Texts{"MCOM/BACK", "GLOS/TABS"})) << "no text, heading, bar or buttons";
    EXPECT_TRUE(IsVisible("frmGlossary"));
    EXPECT_EQ(Number(glossary.Item("kimTabs"), "NumHotSpots"), 28);
    EXPECT_EQ(state->TabHeadings.size(), 27u);
}

TEST_F(GlossaryTest, TheTabsHotSpotsAndHeadings) {
    forms::Form& glossary = ShowIn("Glossary");
    forms::Control& tabs = glossary.Item("kimTabs");
    struct Case {
        int16_t tab;
        const char* heading;
        int32_t left, top, width, height;
    };
    // Tabs are 33 pixels wide and 34 apart. The first row holds fifteen: O is 14 steps after A, 65
    // + 14 * 34 = 541. P starts the second row at 65 again, Z is ten steps on at 405, and Symbols
    // follows at 439 with the width of four tabs and their gaps, 4 * 34 - 1 = 135.
    const Case cases[] = {{1, "-- A --", 65, 2, 33, 33},
                          {15, "-- O --", 541, 2, 33, 33},
                          {16, "-- P --", 65, 36, 33, 33},
                          {26, "-- Z --", 405, 36, 33, 33},
                          {27, "-- Symbols --", 439, 36, 135, 33}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.heading);
        // Tabs count from 1 and headings from 0, so tab 27, Symbols, has its heading at index 26.
        EXPECT_EQ(state->TabHeadings[static_cast<size_t>(row.tab - 1)], row.heading);
        const std::pair<const char*, int32_t> fields[] = {{"HotSpotLeft", row.left},
                                                          {"HotSpotTop", row.top},
                                                          {"HotSpotWidth", row.width},
                                                          {"HotSpotHeight", row.height}};
        for (const auto& [name, value] : fields) {
            std::array<com::Variant, 1> index = {com::Variant::FromI2(row.tab)};
            base::Result<com::Variant> got = tabs.Get(name, index);
            ASSERT_TRUE(got) << name;
            EXPECT_EQ(got->ToI4().Value(), value) << name;
        }
    }
}

TEST_F(GlossaryTest, ATabJumpsToItsHeadingAndTheThumbFollows) {
    forms::Form& glossary = ShowIn("Glossary");
    struct Case {
        const char* heading;
        int x, y; // a point of its tab, in pixels of the form
    };
    // Each point is a hot spot's left and top from the test above plus a distance into it, with 53
    // added to go from the tabs picture to the form. Z is clicked at 415, 99.
    const Case cases[] = {{"-- Z --", 405 + 10, 53 + 36 + 10},
                          {"-- A --", 65 + 10, 53 + 2 + 10},
                          {"-- Symbols --", 439 + 60, 53 + 36 + 10}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.heading);
        session->Run(1000);
        ASSERT_TRUE(session->ClickForm(glossary, row.x, row.y));
        session->Run();
        // Placing the current index on the heading makes the control report its line number, which
        // the top line and the scroll bar's thumb must both match.
        Put(Text(), "CurrentIndex", Find(row.heading));
        const int32_t headingLine = Number(Text(), "CurrentLine");
        EXPECT_EQ(Number(Text(), "TopLine"), headingLine);
        EXPECT_EQ(Number(glossary.Item("kscScroller"), "ThumbPosition"), headingLine);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(GlossaryTest, AHeadingMissingFromTheTextIsReportedAndTheTextStays) {
    // The texts are changed before ShowIn, since the form reads them as it loads. The replacement
    // has A, P and R but no Q.
    std::erase_if(texts, [](const FixtureText& text) { return text.name == "GLOS"; });
    texts.push_back(
        {"GLOS", "GLOS", RtfOfLines({"-- A --", "Aida", "-- P --", "Perle", "-- R --", "Running"}), {}});
    ShowIn("Glossary");
    // A position other than the start, so that a failed search that scrolled back to the top would
    // be noticed.
    Put(Text(), "TopLine", 2);
    // Tab 17 is Q, counting from A as 1.
    Glossary().kimTabs_RegionClick(17);
    EXPECT_EQ(TakeMessages(), Texts{"Tab not found for '-- Q --'"});
    EXPECT_EQ(Number(Text(), "TopLine"), 2);
    // Indexes outside the tabs are ignored.
    for (int16_t region : {0, 28, -1})
        Glossary().kimTabs_RegionClick(region);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(GlossaryTest, AShortTextHasTheSymbolsPictureAtItsStart) {
    std::erase_if(texts, [](const FixtureText& text) { return text.name == "GLOS"; });
    // Thirteen characters; the picture goes before the second line.
    texts.push_back({"GLOS", "GLOS", RtfOfLines({"Short", "text"}), {}});
    forms::Form& glossary = ShowIn("Glossary");
    EXPECT_TRUE(TakeMessages().empty());
    // FindPicture gives a negative x when the picture is not in the area.
    EXPECT_GE(FindPicture(glossary, "GLOS", "SYMB",
                          user::RECT{kTextLeft, kTextTop, kTextLeft + 567, kTextTop + 257})
                  .x,
              0);
}

TEST_F(GlossaryTest, AReferenceIsFollowedOncePerClick) {
    StandIn("frmPatMenu");
    StandIn("frmSupplies");
    StandIn("frmOptions");
    struct Case {
        const char* entry;
        const char* shows; // the form shown, or nothing
        Texts messages;
        int16_t lesson, step;
    };
    // The brackets hold lesson and step: (12-3) starts lesson 12 at step 3. Lesson 1 is opened as
    // 99, so (1-2) expects lesson 99, step 2, while a reference that itself says 99, as lesson or
    // as step, gets the message. 88, 77 and 66 lead to other screens, and (ab-3) is no reference,
    // so it does nothing.
    const Case cases[] = {
        {"Needle threading (12-3)", "frmLesson", {}, 12, 3},
        {"Basting (1-2)", "frmLesson", {}, 99, 2},
        {"Aida cloth (88-1)", "frmPatMenu", {}, 0, 0},
        {"Colours (77-5)", "frmSupplies", {}, 0, 0},
        {"Charts (66-1)", "frmOptions", {}, 0, 0},
        {"Cross (99-1)", "", {"Related lesson is not yet available"}, 0, 0},
        {"Couching (4-99)", "", {"Related lesson is not yet available"}, 0, 0},
        {"Darning (ab-3)", "", {}, 0, 0},
    };
    // Added before ShowIn opens the program. 12 and 99 are the lessons that the entries above
    // really start.
    rows += "table Lessons\nrow LessonID=12 FirstLessonSegmentID=1201 NextLessonID=-1\n"
            "row LessonID=99 FirstLessonSegmentID=9901 NextLessonID=-1\n";
    ShowIn("Index");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.entry);
        // With the log and both requests reset, the checks below see only what this click did, and
        // a value left by the previous case cannot pass for a new one.
        script.log.clear();
        state->StartLessonRequest = 0;
        state->StartRCRequest = 0;
        ClickLineOf(row.entry);
        EXPECT_EQ(TakeMessages(), row.messages);
        EXPECT_EQ(Logged("Load"), *row.shows ? Texts{row.shows} : Texts{}) << "shown once";
        EXPECT_EQ(state->StartLessonRequest, row.lesson);
        EXPECT_EQ(state->StartRCRequest, row.step);
        if (*row.shows) {
            EXPECT_TRUE(IsVisible(row.shows));
            EXPECT_FALSE(IsVisible("frmGlossary"));
            EXPECT_TRUE(Glossary().Item("kimLoading").Visible()) << "until the glossary is active again";
            // Only the lesson cases have a number other than 0; the patterns, supplies and options
            // screens run no lesson query to compare.
            if (row.lesson) {
                EXPECT_EQ(state->CurrentLessonID, row.lesson);
                EXPECT_EQ(state->SQLText,
                          "SELECT * FROM Lessons  WHERE LessonID = " + std::to_string(row.lesson));
            }
            // Going back to the glossary makes it active again, which must hide the loading
            // picture, and leaves it ready for the next entry.
            App().Forms(row.shows).Unload();
            Show("frmGlossary");
            EXPECT_FALSE(Glossary().Item("kimLoading").Visible());
        } else {
            EXPECT_TRUE(IsVisible("frmGlossary"));
        }
    }
}

TEST_F(GlossaryTest, TheLoadingPictureStandsAtTheClickInsideTheText) {
    rows += "table Lessons\nrow LessonID=12 FirstLessonSegmentID=1201 NextLessonID=-1\n";
    forms::Form& glossary = ShowIn("Index");
    const int32_t at = Find("Needle threading (12-3)");
    Put(Text(), "TopIndex", at);
    session->Run(1000);
    // A press near the right edge of the text: the picture's right edge meets the text's.
    const int x = kTextLeft + 567 - 3;
    ASSERT_TRUE(session->ClickForm(glossary, x, kFirstLineY));
    session->Run();
    // The form keeps the click in twips from the text's corner, 15 to a pixel: (568 - 4) * 15 =
    // 8460 across and, on the next line, (171 - 141) * 15 = 450 down.
    EXPECT_EQ(Glossary().MouseDownX(), (x - kTextLeft) * 15);
    EXPECT_EQ(Glossary().MouseDownY(), (kFirstLineY - kTextTop) * 15);
    forms::Control& loading = glossary.Item("kimLoading");
    forms::Control& text = glossary.Item("ktxText");
    EXPECT_TRUE(loading.Visible());
    // Centred on a click this near the edge the picture would stick out of the text, so it is
    // moved left until both right edges agree.
    EXPECT_EQ(loading.Left(), text.Left() + text.Width() - loading.Width());
    // Vertically there is room, so the picture is centred on the click. Half the height can end in
    // .5, which nearbyint settles to a whole twip.
    EXPECT_EQ(loading.Top(),
              std::nearbyint(text.Top() + (kFirstLineY - kTextTop) * 15 - loading.Height() / 2));
}

TEST_F(GlossaryTest, ClicksOnLinesAndLinksDoNothingInGlossaryMode) {
    ShowIn("Glossary");
    ClickLineOf("-- B --");
    // The handlers are also called directly, so the mode check inside them is tested even if a
    // real click on this line raises neither event.
    Glossary().ktxText_LineClick(3);
    Glossary().ktxText_LinkClick(100, 1, 0, 5);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(IsVisible("frmGlossary"));
    EXPECT_TRUE(script.log.empty());
    EXPECT_FALSE(Glossary().Item("kimLoading").Visible());
}

TEST_F(GlossaryTest, ALessonThatCannotStartLeavesTheGlossaryIdleWithNoRequestPending) {
    ShowIn("Index");
    // This test adds no Lessons rows, so the reference is well formed but lesson 50 cannot be
    // found.
    ClickLineOf("Symbols (50-3)");
    EXPECT_EQ(TakeMessages(), Texts{"There is no Lesson record for LessonID: 50"});
    EXPECT_TRUE(IsVisible("frmGlossary"));
    EXPECT_FALSE(IsLoaded("frmLesson"));
    EXPECT_FALSE(Glossary().Item("kimLoading").Visible());
    // A failed start must also undo the waiting state: loading picture hidden and pointer back to
    // normal, or the screen would look busy for good.
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    EXPECT_EQ(state->StartLessonRequest, 0) << "a lesson started later starts where it should";
    EXPECT_EQ(state->StartRCRequest, 0);
}

TEST_F(GlossaryTest, TheNavigationBarLeadsToTheOtherScreens) {
    StandIn("frmOptions");
    ShowIn("Glossary");
    for (int16_t index : {2, 3, 4}) {
        // The expected screen comes from the navigation bar's own table, so the test follows if a
        // button is given another target.
        const std::string target(app::NavigationTarget(index));
        SCOPED_TRACE(target);
        Click(Glossary(), "kimButton", index);
        EXPECT_TRUE(IsVisible(target));
        EXPECT_FALSE(IsVisible("frmGlossary"));
        EXPECT_TRUE(IsLoaded("frmGlossary")) << "hidden, not unloaded";
        EXPECT_EQ(FrameOf(Glossary(), index), 1);
        // The target is only hidden and the glossary shown again, so that the next button can be
        // clicked on it.
        App().Forms(target).Hide();
        Show("frmGlossary");
    }
    // Quit is inactive on this screen, so its handler is called directly instead of through a
    // click.
    Glossary().kimButton_Click(0);
    EXPECT_EQ(TakeMessages(), Texts{"Not yet available"});
    // Busy must be released after the message too; left set, it would outlast the refused click.
    EXPECT_FALSE(state->Busy);
}

} // namespace
} // namespace referencetest
