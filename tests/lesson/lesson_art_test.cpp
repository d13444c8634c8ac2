// The segment's art and the lesson buttons' pictures: which control and frame gets which object
// of which library, and where a missing row or picture stops the load.
#include "tests/lesson/lesson_fixture.h"

#include <gmock/gmock.h>

namespace lessontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The art of segment 201 in the order it loads: backdrop, heading, frames, bars, then the buttons
// (down, over, up) and the prompts.
std::vector<std::string> SegmentArt() {
    std::vector<std::string> art = {
        "kbaBackdrop MCOM/LBAK",    "kimHeading[0] L02/HEAD",      "kimGraFrame[0] LCOM/GFRA",
        "kimVidFrame[0] LCOM/VFRA", "kscVideoScroll[2] LCOM/VBAR", "kscVideoScroll[3] LCOM/VTHM",
        "kscRCScroll[2] LCOM/RBAR", "kscRCScroll[3] LCOM/RTHM",
    };
    struct Button {
        const char* control;
        const char* library;
        const char* up;
        const char* over;
        const char* down;
    };
    const Button buttons[] = {
        {"kimButton(0)", "MCOM", "LEUP", "LEOV", "LEDO"}, {"kimButton(1)", "LCOM", "GRLU", "GRLO", "GRLD"},
        {"kimButton(2)", "LCOM", "GRRU", "GRRO", "GRRD"}, {"kimButton(3)", "LCOM", "RCLU", "RCLO", "RCLD"},
        {"kimButton(4)", "LCOM", "RCRU", "RCRO", "RCRD"}, {"kimButton(5)", "LCOM", "PAUU", "PAUO", "PAUD"},
        {"kimButton(6)", "LCOM", "RUNU", "RUNO", "RUND"}, {"kimButton(8)", "LCOM", "MORU", "MORO", "MORD"},
        {"kimButton(9)", "LCOM", "TERU", "TERO", "TERD"}, {"kimSegText", "LCOM", "SEGT", "SEGT", "SEGT"},
        {"kimLessText", "LCOM", "LEST", "LEST", "LEST"},
    };
    for (const Button& button : buttons) {
        art.push_back(std::string(button.control) + "[2] " + button.library + "/" + button.down);
        art.push_back(std::string(button.control) + "[1] " + button.library + "/" + button.over);
        art.push_back(std::string(button.control) + "[0] " + button.library + "/" + button.up);
    }
    return art;
}

std::vector<std::string> ArtLoads(const std::vector<std::string>& loads) {
    // The art ends where the step's first event loads the graphic.
    std::vector<std::string> art;
    for (const std::string& load : loads) {
        if (load.rfind("kimGraphic", 0) == 0)
            break;
        art.push_back(load);
    }
    return art;
}

TEST_F(LessonTest, EachPieceOfArtComesFromItsOwnLibraryWhateverTheRowsGroupSays) {
    // The rows' groups play no part: a bar's picture named under another group still comes from
    // the lesson-common library, the background from the common menu art.
    rows = lessonfixtures::kStandardRows;
    for (const char* graphic :
         {"GraphicID=102 KavroLibGroupName=\"LCOM\"", "GraphicID=100 KavroLibGroupName=\"MCOM\""})
        rows.replace(rows.find(graphic), std::string(graphic).size(),
                     std::string(graphic).substr(0, 14) + "KavroLibGroupName=\"L02\"");
    Open();
    ASSERT_TRUE(StartLesson(2));
    EXPECT_THAT(ArtLoads(recorder->PictureLoads()), ElementsAreArray(SegmentArt()));
    EXPECT_THAT(TakeMessages(), IsEmpty());
    // Buttons 0 to 6 end the art shown; the step start hides Repeat and Continue, the video
    // module Run. Buttons 7 and 10 get nothing.
    for (int16_t button : {0, 1, 2, 5})
        EXPECT_TRUE(IsVisible("kimButton", button)) << button;
    for (int16_t button : {3, 4, 6, 8, 9})
        EXPECT_FALSE(IsVisible("kimButton", button)) << button;
    EXPECT_FALSE(Control("kimButton", lesson::kButtonMore).Get("Enabled")->AsBool());
    EXPECT_THAT(recorder->PictureLoads(), Not(Contains(HasSubstr("kimButton(7)"))));
    EXPECT_THAT(recorder->PictureLoads(), Not(Contains(HasSubstr("kimButton(10)"))));
    // The group of the segment's own art is chosen before the art loads.
    EXPECT_LT(IndexOf("LibGeneral.GroupName = \"L02\""), IndexOf("kbaBackdrop.LoadFrameHandle(MCOM/LBAK)"));
}

TEST_F(LessonTest, AMissingButtonPictureStopsTheArtAtThatButton) {
    library.Remove("LCOM", "RCRD");
    Open();
    ASSERT_TRUE(StartLesson(2));
    std::vector<std::string> expected = SegmentArt();
    // Everything up to Continue's down picture, which is missing.
    const auto missing = std::find(expected.begin(), expected.end(), "kimButton(4)[2] LCOM/RCRD");
    expected.erase(missing, expected.end());
    expected.push_back("kimButton(4)[2] ");
    EXPECT_THAT(recorder->PictureLoads(), ElementsAreArray(expected));
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonContinue));
    EXPECT_FALSE(state->Playing);
    EXPECT_EQ(lessonState.RCCount, 0);
}

TEST_F(LessonTest, AMissingBackgroundPictureDoesNotStopTheArt) {
    library.Remove("MCOM", "LBAK");
    Open();
    ASSERT_TRUE(StartLesson(2));
    EXPECT_THAT(TakeMessages(), Contains("ErrorHappened"));
    EXPECT_TRUE(state->Playing);
    EXPECT_THAT(ArtLoads(recorder->PictureLoads()), Contains("kimLessText[0] LCOM/LEST"));
}

TEST_F(LessonTest, AMissingGraphicsRowStopsTheArtAndTheSegment) {
    rows = lessonfixtures::kStandardRows;
    const std::string heading = "RCScrollThumbGraphicID=105 FirstRepeatContinueID=2011";
    rows.replace(rows.find(heading), heading.size(), "RCScrollThumbGraphicID=555 FirstRepeatContinueID=2011");
    Open();
    ASSERT_TRUE(StartLesson(2));
    EXPECT_THAT(TakeMessages(), Contains("There is no Graphics record for GraphicID: 555"));
    EXPECT_THAT(recorder->PictureLoads(), Not(Contains(HasSubstr("kscRCScroll[3]"))));
    EXPECT_THAT(recorder->PictureLoads(), Not(Contains(HasSubstr("kimButton"))));
    EXPECT_FALSE(state->Playing);
}

} // namespace
} // namespace lessontest
