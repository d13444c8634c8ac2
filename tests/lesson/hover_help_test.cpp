// The lesson buttons' pointer frames, the tutorial's hover help and the tool tips the lesson keeps
// or drops.
#include "tests/lesson/lesson_fixture.h"

#include "platform/base/global_memory.h"
#include "platform/user/controls/tool_tip.h"

#include <gmock/gmock.h>

namespace lessontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class HoverHelpTest : public LessonTest {
protected:
    // The tutorial at its second step, paused, where hover help lives.
    void TutorialStepTwo() {
        Open();
        ASSERT_TRUE(StartLesson(99));
        Lesson().GoToRepeatContinue(2);
        Lesson().kimButton_Click(lesson::kButtonPause);
        recorder->Clear();
        (void)TakeMessages();
    }
    std::vector<std::string> BubbleCalls() { return recorder->CallsStartingWith("ktxHelp."); }
};

TEST_F(HoverHelpTest, ButtonsShowTheirPointerFramesExceptPauseAndRunWhileTheVideoModuleHoldsThem) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    ASSERT_TRUE(session->PointAt(Lesson(), "kimButton", lesson::kButtonNextGraphic));
    session->Run();
    EXPECT_EQ(FrameOf(lesson::kButtonNextGraphic), 1);
    ASSERT_TRUE(session->PointAt(Lesson(), "kimGraphic"));
    session->Run();
    EXPECT_EQ(FrameOf(lesson::kButtonNextGraphic), 0);
    // Down while pressed, whatever the button.
    Lesson().kimButton_MouseDown(lesson::kButtonNextGraphic);
    EXPECT_EQ(FrameOf(lesson::kButtonNextGraphic), 2);

    struct Case {
        const char* name;
        int16_t button;
        bool paused;
        int16_t enter, leave;
    };
    const Case cases[] = {
        {"pause while paused keeps its frame", lesson::kButtonPause, true, 2, 2},
        {"run while playing keeps its frame", lesson::kButtonRun, false, 2, 2},
        {"pause while playing", lesson::kButtonPause, false, 1, 0},
        {"run while paused", lesson::kButtonRun, true, 1, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.paused != state->Paused)
            Lesson().kimButton_Click(row.paused ? lesson::kButtonPause : lesson::kButtonRun);
        ASSERT_TRUE(Control("kimButton", row.button).Put("CurrentFrame", com::Variant::FromI2(2)));
        Lesson().kimButton_MouseEnter(row.button);
        EXPECT_EQ(FrameOf(row.button), row.enter);
        Lesson().kimButton_MouseLeave(row.button);
        EXPECT_EQ(FrameOf(row.button), row.leave);
    }
}

TEST_F(HoverHelpTest, TheBubbleIsPlacedFromItsHelpsRowInTwipsAndKeepsItsOwnLook) {
    TutorialStepTwo();
    Lesson().kimButton_MouseEnter(lesson::kButtonPause);
    EXPECT_THAT(
        BubbleCalls(),
        ElementsAre("ktxHelp.Move(1500, 750, 3000, 1200)", "ktxHelp.UseBundleOptions = False",
                    "ktxHelp.LoadBundleHandle(L99/H001, " + std::to_string(state->LastObjectSize) + ")",
                    "ktxHelp.Visible = True"));
    EXPECT_THAT(recorder->CallsStartingWith("LibGeneral."), ElementsAre("LibGeneral.ObjectName = \"H001\""));
    EXPECT_EQ(Control("ktxHelp").Rect(), (forms::TwipsRect{1500, 750, 3000, 1200}));
    EXPECT_THAT(TakeMessages(), IsEmpty());
    // A leave hides it and presents the change.
    recorder->Clear();
    Lesson().kimButton_MouseLeave(lesson::kButtonPause);
    EXPECT_THAT(Calls(), ElementsAre("ktxHelp.Visible = False", "kbaBackdrop.UpdateChanges()"));
}

TEST_F(HoverHelpTest, HoverHelpLivesOnlyInTheTutorialsSecondStepForHelpNumbersOfOneAndUp) {
    struct Case {
        const char* name;
        int32_t lesson;
        int16_t step;
        std::string control;
        int16_t index;
        bool bubble;
    };
    const Case cases[] = {
        {"the Pause button", 99, 2, "kimButton", lesson::kButtonPause, true},
        {"an overlay of help number 12", 99, 2, "kimOverlay", 1, true},
        {"the first step", 99, 1, "kimButton", lesson::kButtonPause, false},
        {"the third step", 99, 3, "kimButton", lesson::kButtonPause, false},
        {"another lesson", 2, 2, "kimButton", lesson::kButtonPause, false},
        {"a control without a help number", 99, 2, "kimButton", 10, false},
        {"a help number without a row", 99, 2, "kimButton", lesson::kButtonRepeat, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        Open();
        ASSERT_TRUE(StartLesson(row.lesson));
        Lesson().GoToRepeatContinue(row.step);
        Lesson().kimButton_Click(lesson::kButtonPause);
        ASSERT_TRUE(Control("kimOverlay", 1).Put("HelpContextID", com::Variant::FromI4(12)));
        recorder->Clear();
        Lesson().ShowHoverHelp(Control(row.control, row.index));
        EXPECT_EQ(IsVisible("ktxHelp"), row.bubble);
        EXPECT_EQ(!BubbleCalls().empty(), row.bubble);
    }
}

TEST_F(HoverHelpTest, AnOverlaysHoverHelpComesFromItsOwnRow) {
    TutorialStepTwo();
    Lesson().ShowOverlay(20);
    recorder->Clear();
    Lesson().kimOverlay_MouseEnter(1);
    EXPECT_THAT(BubbleCalls(), Contains("ktxHelp.Move(150, 300, 1500, 600)"));
    Lesson().kimOverlay_MouseLeave(1);
    EXPECT_FALSE(IsVisible("ktxHelp"));
    // An overlay whose row has no help number has none.
    Lesson().ShowOverlay(21);
    recorder->Clear();
    Lesson().kimOverlay_MouseEnter(2);
    EXPECT_THAT(BubbleCalls(), IsEmpty());
}

TEST_F(HoverHelpTest, AButtonClickAndAStepBarClickHideTheBubble) {
    TutorialStepTwo();
    Lesson().kscRCScroll_MouseEnter();
    ASSERT_TRUE(IsVisible("ktxHelp"));
    Lesson().kimButton_Click(lesson::kButtonRun);
    EXPECT_FALSE(IsVisible("ktxHelp"));
    Lesson().kscRCScroll_MouseEnter();
    ASSERT_TRUE(IsVisible("ktxHelp"));
    Lesson().RCBarClick(0);
    EXPECT_FALSE(IsVisible("ktxHelp"));
    EXPECT_EQ(lessonState.CurrentRC, 1);
}

TEST_F(HoverHelpTest, APlaceBeyondSixteenBitsLeavesTheBubbleWhereItWas) {
    rows += "table Helps\nrow HelpID=995004 TextRTFID=50 Left=3000 Top=10 Width=20 Height=20\n";
    TutorialStepTwo();
    const forms::TwipsRect designed = Control("ktxHelp").Rect();
    Lesson().kimButton_MouseEnter(lesson::kButtonContinue);
    EXPECT_THAT(TakeMessages(), Contains("ErrorHappened"));
    EXPECT_THAT(BubbleCalls(), Not(Contains(testing::HasSubstr("Move"))));
    EXPECT_EQ(Control("ktxHelp").Rect(), designed);
}

// A help text whose bytes are no bundle: the text control refuses it and leaves the block with
// the lesson, which frees it; the bubble still shows.
TEST_F(HoverHelpTest, ABubbleWhoseTextIsNoBundleFreesTheBlockTheTextControlRefused) {
    rows += "table TextRTFs\nrow TextRTFID=51 KavroLibGroupName=\"L99\" KavroLibObjectName=\"BADH\"\n"
            "table Helps\nrow HelpID=995004 TextRTFID=51 Left=10 Top=10 Width=20 Height=20\n";
    library.AddRaw("L99", "BADH", std::vector<uint8_t>(64, 0x42));
    TutorialStepTwo();
    handOvers.Clear();
    Lesson().kimButton_MouseEnter(lesson::kButtonContinue);
    EXPECT_THAT(TakeMessages(), Contains("ErrorHappened"));
    ASSERT_EQ(handOvers.handles.size(), 1U);
    const uint32_t block = handOvers.handles[0];
    const bool alive = block && base::GlobalLock(block);
    if (alive)
        (void)base::GlobalUnlock(block);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(IsVisible("ktxHelp"));
}

// The tool tip the form's tool-tip window shows when the pointer rests on the Pause button.
TEST_F(HoverHelpTest, ToolTipsShowInTheLessonsThatKeepThem) {
    for (int32_t lessonID : {3, 5}) {
        SCOPED_TRACE(lessonID);
        Restart();
        Open();
        ASSERT_TRUE(StartLesson(lessonID));
        ASSERT_TRUE(session->PointAt(Lesson(), "kimButton", lesson::kButtonPause));
        RunFor(user::ToolTip::kInitialDelayMs + 100);
        const user::ToolTip* tips = Lesson().ToolTips();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->ShownText(), lessonID == 3 ? "Pause" : "");
    }
}

TEST_F(HoverHelpTest, ClearingTheToolTipsPassesOverControlsWithoutThemAndSetsNoError) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    state->ErrorHappened = false;
    Lesson().ClearToolTips();
    EXPECT_FALSE(state->ErrorHappened);
    for (const std::unique_ptr<forms::Control>& control : Lesson().Controls())
        EXPECT_EQ(control->ToolTipText(), "") << lessonfixtures::CallRecorder::ControlName(*control);
    // The timer has no tool tip, so it was passed over; the buttons' went in the form's order.
    const Texts tips = recorder->CallsStartingWith("tmrVideoTimer.ToolTipText");
    EXPECT_EQ(tips.size(), 1U);
    EXPECT_LT(IndexOf("kimButton(0).ToolTipText = \"\""), IndexOf("kimButton(10).ToolTipText = \"\""));
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

// The text control reports the pointer like the picture controls: resting on the lesson's text
// shows its bubble, leaving it hides it.
TEST_F(HoverHelpTest, ThePointerOnTheTextShowsItsBubble) {
    rows += "table Helps\nrow HelpID=995020 TextRTFID=50 Left=380 Top=280 Width=100 Height=40\n";
    TutorialStepTwo();
    Lesson().ShowTextRTF(1);
    session->Run();
    ASSERT_TRUE(session->PointAt(Lesson(), "ktxRTFText"));
    session->Run();
    EXPECT_TRUE(IsVisible("ktxHelp"));
    EXPECT_EQ(Control("ktxHelp").Rect(), (forms::TwipsRect{5700, 4200, 1500, 600}));
    // Onto the graphic, whose help number has no bubble (said in debug mode).
    ASSERT_TRUE(session->PointAt(Lesson(), "kimGraphic"));
    session->Run();
    EXPECT_FALSE(IsVisible("ktxHelp"));
    EXPECT_THAT(TakeMessages(), ElementsAre("There is no Help record for HelpID: 995050"));
}

// The bubble lies above every overlay the clip can show. (The tutorial's segment group is "L99",
// where the overlay's picture is taken from.)
TEST_F(HoverHelpTest, TheBubbleIsDrawnAboveTheOverlays) {
    rows += "table Helps\nrow HelpID=995002 TextRTFID=50 Left=140 Top=50 Width=60 Height=40\n";
    TutorialStepTwo();
    Lesson().ShowOverlay(21); // 150, 60, 20 x 20
    Lesson().kimButton_MouseEnter(lesson::kButtonNextGraphic);
    ASSERT_TRUE(IsVisible("ktxHelp"));
    session->Run();
    const uint32_t overlay = ColourOf("L99", "OV21");
    // Above the text's margins the bubble shows its own background, over the overlay as beside it.
    EXPECT_NE(PixelAt(155, 65), overlay);
    EXPECT_EQ(PixelAt(155, 65), PixelAt(145, 55));
    Lesson().HideLessonHelp();
    session->Run();
    EXPECT_EQ(PixelAt(155, 65), overlay);
}

} // namespace
} // namespace lessontest
