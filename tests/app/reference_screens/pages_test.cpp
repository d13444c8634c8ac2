// The supplies and pattern pages on the real text control: the page built from its rows, the
// pattern's group from its id, pictures at their characters, a page of text only, Print hidden
// once printed and back on the next build, the page step's floor, line clicks under LessonDebug
// only, missing rows, and activations that never double the pictures.

#include "app/screens/frm_pattern.h"
#include "platform/base/global_memory.h"
#include "tests/app/reference_screens/text_screens_fixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace referencetest {
namespace {

class PagesTest : public TextScreensTest {
protected:
    void SetUp() override {
        TextScreensTest::SetUp();
        UseRealScreen("frmSupplies");
        UseRealScreen("frmPattern");
    }
    forms::Form& ShowPattern(int32_t pattern) {
        state->CurrentPatternID = pattern;
        return Show("frmPattern");
    }
    forms::Control& Text(const std::string& page) { return Loaded(page).Item("ktxText"); }
    forms::Control& Scroller(const std::string& page) { return Loaded(page).Item("kscScroller"); }
    // For each run of picture lines, a character of the text line before it that is one of the
    // page's picture indexes (120 or 480); -1 when that line holds neither.
    std::vector<int32_t> LinesBeforePictures(forms::Control& text) {
        std::vector<int32_t> found;
        int32_t previousStart = -1, previousEnd = -1;
        bool inPicture = false;
        for (int32_t line = 0; line < Number(text, "NumLines"); ++line) {
            Put(text, "CurrentLine", line);
            const int32_t start = Number(text, "LineStartIndex");
            if (start == -1 && !inPicture) {
                int32_t index = -1;
                for (int32_t candidate : {120, 480})
                    if (candidate >= previousStart && candidate <= previousEnd)
                        index = candidate;
                found.push_back(index);
            }
            inPicture = start == -1;
            if (!inPicture) {
                previousStart = start;
                previousEnd = Number(text, "LineEndIndex");
            }
        }
        return found;
    }
    // The pictures of the page in view, from top to bottom, scrolling line by line through it.
    Texts PicturesOfThePage(const std::string& page, const std::string& group, const Texts& names) {
        forms::Form& form = Loaded(page);
        forms::Control& text = Text(page);
        const user::RECT area{static_cast<int>(text.Left() / 15), static_cast<int>(text.Top() / 15),
                              static_cast<int>((text.Left() + text.Width()) / 15),
                              static_cast<int>((text.Top() + text.Height()) / 15)};
        Texts seen;
        for (int32_t top = 0; top < Number(text, "NumLines"); ++top) {
            Put(text, "TopLine", top);
            session->Run();
            for (const std::string& name : PicturesTopToBottom(form, group, names, area))
                if (std::find(seen.begin(), seen.end(), name) == seen.end())
                    seen.push_back(name);
        }
        Put(text, "TopLine", 0);
        return seen;
    }
};

const Texts kNavigation = {"MCOM/QUIN", "MCOM/QUIN", "MCOM/QUIN", "MCOM/MMDO", "MCOM/MMOV",
                           "MCOM/MMUP", "MCOM/PADO", "MCOM/PAOV", "MCOM/PAUP"};
const Texts kScrollArt = {"MCOM/SCUP", "MCOM/SCDO", "MCOM/SCBA", "MCOM/SCTH"};

Texts Joined(std::initializer_list<Texts> parts) {
    Texts joined;
    for (const Texts& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST_F(PagesTest, TheSuppliesPageIsBuiltFromSupplyOne) {
    Open();
    std::string queryAtFirstPicture;
    recordGeneral->OnHandOver([&](const std::string& object) {
        if (object == "SUPP/SU01")
            queryAtFirstPicture = state->SQLText;
    });
    forms::Form& page = Show("frmSupplies");
    EXPECT_EQ(queryAtFirstPicture, "SELECT * FROM Graphics  WHERE GraphicID = 311");
    EXPECT_EQ(TakeObjects(),
              Joined({{"MCOM/BACK", "SUPP/HEAD", "SUPP/SU01", "SUPP/SU02", "SUPP/SUTX"},
                      kScrollArt,
                      kNavigation,
                      {"MCOM/SUIN", "MCOM/SUIN", "MCOM/SUIN", "MCOM/OPDO", "MCOM/OPOV", "MCOM/OPUP",
                       "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP", "MCOM/PRTD", "MCOM/PRTO", "MCOM/PRTU"}}));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(state->rsSupplies->RecordCount(), 3);
    EXPECT_EQ(page.Caption(), "Supplies");
    EXPECT_EQ(PixelAt(page, 10, 10), ColourOf("SUPP", "HEAD"));
    EXPECT_FALSE(*page.Item("kimButton", 3).Enabled()) << "its own button is inactive";
    EXPECT_TRUE(page.Item("kimButton", 6).Visible());
    // Two pictures in frames 0 and 1, in the order of their characters.
    EXPECT_EQ(Number(Text("frmSupplies"), "MaxFrames"), 2);
    EXPECT_EQ(PicturesOfThePage("frmSupplies", "SUPP", {"SU01", "SU02"}), (Texts{"SU01", "SU02"}));
    // Each picture comes right after the line that holds its character (120, then 480).
    EXPECT_EQ(LinesBeforePictures(Text("frmSupplies")), (std::vector<int32_t>{120, 480}));
    EXPECT_EQ(Number(Text("frmSupplies"), "ImageInset"), 360);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);

    // Its Supplies button is inactive; a click that reaches it anyway is not yet available.
    static_cast<app::frmPattern&>(page).kimButton_Click(3);
    EXPECT_EQ(TakeMessages(), Texts{"Not yet available"});
    EXPECT_TRUE(IsVisible("frmSupplies"));
}

TEST_F(PagesTest, APatternPageTakesItsGroupFromItsNumber) {
    library.Add("P23", "PT01", 10, 10);
    Open();
    forms::Form& page = ShowPattern(7);
    EXPECT_EQ(TakeObjects(),
              Joined({{"MCOM/BACK", "P07/PT01", "P07/PT02", "P07/PTX7"},
                      kScrollArt,
                      kNavigation,
                      {"MCOM/SUDO", "MCOM/SUOV", "MCOM/SUUP", "MCOM/OPDO", "MCOM/OPOV", "MCOM/OPUP",
                       "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP", "MCOM/PRTD", "MCOM/PRTO", "MCOM/PRTU"}}));
    EXPECT_EQ(page.Caption(), "Pattern");
    EXPECT_TRUE(*page.Item("kimButton", 3).Enabled()) << "the pattern page leads to the supplies";
    EXPECT_EQ(PicturesOfThePage("frmPattern", "P07", {"PT01", "PT02"}), (Texts{"PT01", "PT02"}));

    struct Case {
        int32_t pattern;
        const char* group;
    };
    for (const Case& row : {Case{12, "P12"}, Case{123, "P23"}, Case{7, "P07"}}) {
        SCOPED_TRACE(row.group);
        App().Forms("frmPattern").Unload();
        ShowPattern(row.pattern);
        EXPECT_EQ(static_cast<app::frmPattern&>(Loaded("frmPattern")).Group(), row.group);
        app::Procedure procedure(*state);
        EXPECT_EQ(general.GroupName(procedure).substr(0, 3), row.group);
    }
}

TEST_F(PagesTest, APageOfTextOnlyHasNoPictures) {
    Open();
    ShowPattern(12);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Number(Text("frmPattern"), "MaxFrames"), 0);
    EXPECT_GT(Number(Text("frmPattern"), "NumLines"), 2);
    EXPECT_EQ(TakeObjects().front(), "MCOM/BACK");
}

TEST_F(PagesTest, ATextThatIsNoBundleLeavesThePicturesAndIsFreed) {
    std::erase_if(texts, [](const FixtureText& text) { return text.name == "SUTX"; });
    otherObjects.push_back({"SUPP", "SUTX", std::vector<uint8_t>(64, 0x5A)});
    Open();
    Show("frmSupplies");
    // The text control refuses the block and leaves it to the page, which frees it.
    const auto text = std::find(handOvers.objects.begin(), handOvers.objects.end(), "SUPP/SUTX");
    ASSERT_NE(text, handOvers.objects.end());
    const uint32_t block = handOvers.handles[static_cast<size_t>(text - handOvers.objects.begin())];
    ASSERT_NE(block, 0u);
    EXPECT_EQ(base::GlobalLock(block), nullptr) << "the refused block is gone";
    EXPECT_THAT(TakeMessages(), OnlyErrorHappened());
    EXPECT_EQ(Number(Text("frmSupplies"), "MaxFrames"), 2) << "the pictures stay";
    EXPECT_EQ(Number(Text("frmSupplies"), "NumLines"), 0);
    // The rest of the page is built: the way back and Print are there.
    forms::Form& page = Loaded("frmSupplies");
    EXPECT_TRUE(Scroller("frmSupplies").Visible());
    for (int16_t button : {1, 2, 4, 5, 6})
        EXPECT_TRUE(ButtonShown(page, button)) << button;
    Click(page, "kimButton", 1);
    EXPECT_TRUE(IsVisible("frmMainMenu"));
}

TEST_F(PagesTest, PrintingHidesPrintUntilThePageIsBuiltAgain) {
    Open();
    forms::Form& page = Show("frmSupplies");
    Put(Text("frmSupplies"), "TopLine", 5);
    Click(page, "kimButton", 6);
    EXPECT_FALSE(page.Item("kimButton", 6).Visible());
    EXPECT_FALSE(state->Busy);
    // Leaving and coming back builds the page again: Print is back, the text at its top.
    Show("frmOptions");
    EXPECT_TRUE(App().Forms("frmSupplies").Show());
    session->Run();
    EXPECT_TRUE(Loaded("frmSupplies").Item("kimButton", 6).Visible());
    EXPECT_EQ(Number(Text("frmSupplies"), "TopLine"), 0);
}

TEST_F(PagesTest, ThePageStepFollowsTheVisibleLinesDownToTen) {
    Open();
    Show("frmSupplies");
    forms::Control& text = Text("frmSupplies");
    forms::Control& scroller = Scroller("frmSupplies");
    EXPECT_EQ(Number(scroller, "MaxValue"), Number(text, "NumLines") - 1);
    Put(scroller, "ThumbPosition", 3);
    session->Run();
    EXPECT_EQ(Number(text, "TopLine"), 3);
    EXPECT_EQ(Number(scroller, "PageInc"),
              std::max(10, Number(text, "BottomLine") - Number(text, "TopLine")));
    // At the last line fewer lines show, and the step stays at 10.
    Put(scroller, "ThumbPosition", Number(scroller, "MaxValue"));
    session->Run();
    EXPECT_EQ(Number(text, "TopLine"), Number(text, "NumLines") - 1);
    EXPECT_EQ(Number(scroller, "PageInc"), 10);
}

TEST_F(PagesTest, ALineClickTellsItsFirstCharacterOnlyUnderLessonDebug) {
    Open();
    forms::Form& page = Show("frmSupplies");
    auto& supplies = static_cast<app::frmPattern&>(page);
    forms::Control& text = Text("frmSupplies");
    state->settings.LessonDebug = false;
    supplies.ktxText_LineClick(4);
    EXPECT_TRUE(TakeMessages().empty());
    state->settings.LessonDebug = true;
    supplies.ktxText_LineClick(4);
    Put(text, "CurrentLine", 4);
    EXPECT_EQ(TakeMessages(), Texts{"LineStartIndex: " + std::to_string(Number(text, "LineStartIndex"))});
    // A click on the text's first line reaches it through the control.
    session->Run(1000);
    ASSERT_TRUE(session->ClickForm(page, 47 + 20, 57 + 5));
    session->Run();
    EXPECT_EQ(TakeMessages(), Texts{"LineStartIndex: 0"});
}

TEST_F(PagesTest, MissingRowsLeaveOnlyWhatWasBuilt) {
    struct Case {
        const char* name;
        const char* extraRows;
        int32_t pattern;
        Texts messages;
        Texts objects;
    };
    const Case cases[] = {
        {"no pattern rows", "", 9, {"There is no Patterns record for PatternID: 9"}, {"MCOM/BACK"}},
        {"no text row",
         "table Patterns\nrow PatternID=8 Sequence=1 AssetID=999 FrameInsertIndex=0\n",
         8,
         {"There is no TextRTF record for TextRTFID: 999"},
         {"MCOM/BACK"}},
        {"no graphic row",
         "table Patterns\nrow PatternID=6 Sequence=1 AssetID=307 FrameInsertIndex=0\n"
         "row PatternID=6 Sequence=2 AssetID=998 FrameInsertIndex=5\n",
         6,
         {"There is no Graphics record for GraphicID: 998"},
         {"MCOM/BACK"}},
    };
    for (const Case& row : cases) {
        rows += row.extraRows;
        library.Add("P0" + std::to_string(row.pattern), "PT01", 10, 10);
    }
    Open();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        App().Forms("frmPattern").Unload();
        forms::Form& page = ShowPattern(row.pattern);
        EXPECT_EQ(TakeMessages(), row.messages);
        EXPECT_EQ(TakeObjects(), row.objects);
        EXPECT_TRUE(IsVisible("frmPattern")) << "shown with what was built";
        EXPECT_TRUE(page.Item("kbaBackdrop").Get("Updates")->AsBool()) << "the activation presents it";
        EXPECT_EQ(PixelAt(page, 2, 2), ColourOf("MCOM", "BACK"));
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    }
}

TEST_F(PagesTest, EveryActivationBuildsThePageWithoutDoublingItsPictures) {
    // Two pictures at one character: a reference equal to the first at its index would be
    // refused, but the second one's reference stands first there.
    rows += "table Patterns\nrow PatternID=5 Sequence=1 AssetID=307 FrameInsertIndex=0\n"
            "row PatternID=5 Sequence=2 AssetID=317 FrameInsertIndex=200\n"
            "row PatternID=5 Sequence=3 AssetID=318 FrameInsertIndex=200\n";
    library.Add("P05", "PT01", 100, 40);
    library.Add("P05", "PT02", 100, 40);
    texts.push_back({"P05", "PTX7", RtfOfLines(NumberedLines("Pattern five", 30)), {}});
    Open();
    ShowPattern(5);
    const int32_t lines = Number(Text("frmPattern"), "NumLines");
    const Texts pictures = PicturesOfThePage("frmPattern", "P05", {"PT01", "PT02"});
    EXPECT_EQ(pictures.size(), 2u);
    for (int activation = 2; activation <= 3; ++activation) {
        SCOPED_TRACE("activation " + std::to_string(activation));
        Show("frmOptions");
        EXPECT_TRUE(App().Forms("frmPattern").Show());
        session->Run();
        EXPECT_EQ(Number(Text("frmPattern"), "MaxFrames"), 2);
        EXPECT_EQ(Number(Text("frmPattern"), "NumLines"), lines) << "no picture was inserted twice";
        EXPECT_EQ(PicturesOfThePage("frmPattern", "P05", {"PT01", "PT02"}), pictures);
    }
}

} // namespace
} // namespace referencetest
