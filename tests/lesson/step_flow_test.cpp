// The step flow: a lesson played end to end through Continue, the clip's end, Repeat, the
// tutorial's intro step, and what a step start does before the clip's first events.
#include "tests/lesson/lesson_fixture.h"

#include "app/field_reads.h"
#include "platform/forms/screen.h"

#include <gmock/gmock.h>

namespace lessontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The states of the step flow by their flags and the tick timer.
enum class Flow { Playing, Paused, Waiting, Other };

// What a clip's end shows: the prompts and the buttons.
struct EndOfClip {
    bool segText, lessText, repeat, continues, pause, run;
    friend bool operator==(const EndOfClip&, const EndOfClip&) = default;
};

class StepFlowTest : public LessonTest {
protected:
    Flow State() {
        const bool timer = Control("tmrVideoTimer").Get("Enabled")->AsBool();
        if (state->Playing && !state->Paused && !state->RCWaiting && timer)
            return Flow::Playing;
        if (state->Paused && !state->Playing && !timer)
            return Flow::Paused;
        if (state->RCWaiting && !state->Paused && !state->Playing && !timer)
            return Flow::Waiting;
        return Flow::Other;
    }
    EndOfClip Shown() {
        return EndOfClip{IsVisible("kimSegText"),
                         IsVisible("kimLessText"),
                         IsVisible("kimButton", lesson::kButtonRepeat),
                         IsVisible("kimButton", lesson::kButtonContinue),
                         IsVisible("kimButton", lesson::kButtonPause),
                         IsVisible("kimButton", lesson::kButtonRun)};
    }
    bool MediaCalled(const Texts& calls, const std::string& what) {
        for (const std::string& call : calls)
            if (call.find(what) != std::string::npos)
                return true;
        return false;
    }
};

constexpr EndOfClip kMoreStepsFollow{true, false, true, true, false, false};
constexpr EndOfClip kLastStepThenMore{false, true, true, true, false, false};
constexpr EndOfClip kSeriesEnds{false, true, true, false, false, false};

TEST_F(StepFlowTest, ALessonPlaysEndToEndThroughItsStepsSegmentsAndIntoTheNextLesson) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    EXPECT_EQ(State(), Flow::Playing);
    EXPECT_EQ(BarValue("kscVideoScroll", "MinValue"), 1250);
    EXPECT_EQ(BarValue("kscVideoScroll", "MaxValue"), 2000);
    EXPECT_THAT(TakeMediaCalls(), Contains(HasSubstr("RenderFile(D:\\VIDEOS\\L02A.AVI)")));

    // Step 1 ends; more steps follow.
    ASSERT_TRUE(RunToClipEnd());
    EXPECT_EQ(State(), Flow::Waiting);
    EXPECT_EQ(Shown(), kMoreStepsFollow);
    EXPECT_EQ(FrameOf(lesson::kButtonContinue), 0);
    EXPECT_EQ(FrameOf(lesson::kButtonRepeat), 0);
    EXPECT_EQ(BarValue("kscVideoScroll", "ThumbPosition"), 2000);

    // Step 2 is cut from the same file: no second open, the window stays where it is.
    (void)TakeMediaCalls();
    Click("kimButton", lesson::kButtonContinue);
    EXPECT_EQ(lessonState.CurrentRC, 2);
    EXPECT_EQ(State(), Flow::Playing);
    Texts media = TakeMediaCalls();
    EXPECT_FALSE(MediaCalled(media, "RenderFile"));
    EXPECT_FALSE(MediaCalled(media, "PutOwner"));
    EXPECT_TRUE(MediaCalled(media, "PutCurrentPosition(20)"));
    EXPECT_EQ(BarValue("kscRCScroll", "ThumbPosition"), 2);

    ASSERT_TRUE(RunToClipEnd());
    Click("kimButton", lesson::kButtonContinue);
    EXPECT_EQ(lessonState.CurrentRC, 3);
    EXPECT_TRUE(MediaCalled(TakeMediaCalls(), "RenderFile(D:\\VIDEOS\\L02B.AVI)"));

    // The last step of the segment: the next segment follows.
    ASSERT_TRUE(RunToClipEnd());
    EXPECT_EQ(Shown(), kLastStepThenMore);
    recorder->Clear();
    Click("kimButton", lesson::kButtonContinue);
    EXPECT_EQ(state->CurrentLessonSegmentID, 202);
    EXPECT_EQ(lessonState.RCCount, 1);
    EXPECT_EQ(lessonState.CurrentRC, 1);
    EXPECT_LT(IndexOf("kbaBackdrop.LoadFrameHandle(MCOM/LBK2)"), Calls().size());
    EXPECT_EQ(BarValue("kscRCScroll", "MaxValue"), 1);

    // The last segment's end: the next lesson follows, loaded into the same form under the
    // overlay that says so.
    ASSERT_TRUE(RunToClipEnd());
    EXPECT_EQ(Shown(), kLastStepThenMore);
    lesson::frmLesson* form = &Lesson();
    recorder->Clear();
    Click("kimButton", lesson::kButtonContinue);
    EXPECT_EQ(&Lesson(), form);
    EXPECT_EQ(state->CurrentLessonID, 3);
    EXPECT_EQ(state->CurrentLessonSegmentID, 301);
    EXPECT_LT(IndexOf("kimOverlay(1).LoadFrameHandle(LCOM/NXTL)"), IndexOf("LibGeneral.GroupName = \"L03\""));
    EXPECT_EQ(State(), Flow::Playing);

    // Nothing follows lesson 3.
    ASSERT_TRUE(RunToClipEnd());
    EXPECT_EQ(Shown(), kSeriesEnds);
    EXPECT_EQ(State(), Flow::Waiting);
    // Continue with nothing to go on to changes nothing.
    Lesson().ContinueAction();
    EXPECT_EQ(State(), Flow::Waiting);
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(StepFlowTest, AStepStartHidesEveryOverlayButtonAndPromptBeforeTheClipsFirstEvents) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    ASSERT_TRUE(RunToClipEnd());
    recorder->Clear();
    Click("kimButton", lesson::kButtonContinue);
    const size_t firstEvent = IndexOf("kimGraphic.LoadFrameHandle(L02/G110)");
    ASSERT_LT(firstEvent, Calls().size());
    std::vector<std::string> hides;
    for (int16_t slot = 1; slot <= lesson::kOverlaySlots; ++slot)
        hides.push_back("kimOverlay(" + std::to_string(slot) + ").Visible = False");
    for (int16_t button :
         {lesson::kButtonRepeat, lesson::kButtonContinue, lesson::kButtonMore, lesson::kButtonTerms})
        hides.push_back("kimButton(" + std::to_string(button) + ").Visible = False");
    hides.push_back("kimSegText.Visible = False");
    hides.push_back("kimLessText.Visible = False");
    for (const std::string& hide : hides) {
        SCOPED_TRACE(hide);
        EXPECT_LT(IndexOf(hide), firstEvent);
    }
    // Every slot is free again: its Tag "0", its level and help number 0.
    EXPECT_LT(IndexOf("kimOverlay(7).Tag = \"0\""), firstEvent);
    EXPECT_LT(IndexOf("kimOverlay(7).HelpContextID = 0"), firstEvent);
    EXPECT_EQ(TagOf("kimOverlay", 2), "0");
}

TEST_F(StepFlowTest, RepeatRestartsAMiddleStepAndReloadsTheSegmentAfterItsLastStep) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    ASSERT_TRUE(RunToClipEnd());
    Click("kimButton", lesson::kButtonContinue);
    ASSERT_TRUE(RunToClipEnd());

    // Step 2 again from its InTime, its events carried out again.
    (void)TakeMediaCalls();
    recorder->Clear();
    Click("kimButton", lesson::kButtonRepeat);
    EXPECT_EQ(lessonState.CurrentRC, 2);
    EXPECT_TRUE(MediaCalled(TakeMediaCalls(), "PutCurrentPosition(20)"));
    EXPECT_EQ(CountOf("kimGraphic.LoadFrameHandle(L02/G110)"), 1U);
    EXPECT_EQ(IndexOf("kbaBackdrop.LoadFrameHandle(MCOM/LBAK)"), Calls().size());
    EXPECT_EQ(FrameOf(lesson::kButtonRepeat), 1);

    // After the segment's last step the whole segment loads again, art included, from step 1.
    ASSERT_TRUE(RunToClipEnd());
    Click("kimButton", lesson::kButtonContinue);
    ASSERT_TRUE(RunToClipEnd());
    ASSERT_EQ(lessonState.CurrentRC, 3);
    recorder->Clear();
    Click("kimButton", lesson::kButtonRepeat);
    EXPECT_EQ(lessonState.CurrentRC, 1);
    EXPECT_EQ(state->CurrentLessonSegmentID, 201);
    EXPECT_LT(IndexOf("kbaBackdrop.LoadFrameHandle(MCOM/LBAK)"), Calls().size());
    EXPECT_TRUE(MediaCalled(TakeMediaCalls(), "RenderFile(D:\\VIDEOS\\L02A.AVI)"));
    EXPECT_EQ(State(), Flow::Playing);
}

// Continue into a next lesson whose row is missing keeps the current lesson's row: the overlay
// and the hourglass stay, and the lesson is still there for the next Continue.
TEST_F(StepFlowTest, AContinueIntoAMissingLessonKeepsTheCurrentLessonsRow) {
    rows = lessonfixtures::kStandardRows;
    const std::string lessonThree = "row LessonID=3 FirstLessonSegmentID=301 NextLessonID=-1";
    rows.replace(rows.find(lessonThree), lessonThree.size(),
                 "row LessonID=3 FirstLessonSegmentID=301 NextLessonID=42");
    Open();
    ASSERT_TRUE(StartLesson(3));
    ASSERT_TRUE(RunToClipEnd());
    (void)TakeMessages();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Lesson().ContinueAction();
        EXPECT_THAT(TakeMessages(), ElementsAre("There is no Lesson record for LessonID: 42"));
        EXPECT_EQ(state->CurrentLessonID, 3);
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerHourglass);
        EXPECT_TRUE(IsVisible("kimOverlay", 1));
        app::Procedure procedure(*state);
        EXPECT_EQ(app::FieldI4(procedure, state->rsLessons, "LessonID"), 3);
    }
    EXPECT_EQ(State(), Flow::Waiting);
}

TEST_F(StepFlowTest, TheTutorialsIntroStepGoesOnByItself) {
    Open();
    ASSERT_TRUE(StartLesson(99));
    ASSERT_EQ(lessonState.CurrentRC, 1);
    ASSERT_TRUE(session->RunUntil([this] { return lessonState.CurrentRC == 2; }, 10000));
    EXPECT_EQ(State(), Flow::Playing);
    EXPECT_EQ(CountOf("kimSegText.Visible = True"), 0U);
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonContinue));
    // Its second step waits as any other.
    ASSERT_TRUE(RunToClipEnd());
    EXPECT_EQ(lessonState.CurrentRC, 2);
    EXPECT_EQ(Shown(), kMoreStepsFollow);
}

// The readers and the event loader decide whether a step starts; what goes wrong after them
// says so through its own handling and the step still presents and plays.
TEST_F(StepFlowTest, AFailureAtTheClipsFirstInstantDoesNotStopTheStep) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"a missing picture", [this] { library.Remove("L02", "G110"); }, "ErrorHappened"},
        {"an unknown event type",
         [this] {
             rows +=
                 "table VideoEvents\nrow VideoEventID=109 Name=\"x\" VideoClipID=1 EventTime=0 EventType=40 "
                 "EventID=0\n";
         },
         "Video Event not handled...invalid type of: 40"},
        {"a video that cannot be opened", [this] { media = mediatest::FakeMedia(); }, "ErrorHappened"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        row.arrange();
        Open();
        ASSERT_TRUE(StartLesson(2));
        EXPECT_THAT(TakeMessages(), Contains(row.message));
        EXPECT_TRUE(Lesson().Visible());
        EXPECT_EQ(CountOf("kbaBackdrop.UpdateScreen()"), 1U);
        EXPECT_TRUE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
        EXPECT_TRUE(state->Playing);
        EXPECT_FALSE(lessonState.LoadingRC);
    }
}

TEST_F(StepFlowTest, AFileShorterThanItsClipStillEndsTheStep) {
    Open();
    mediatest::FakeMediaFile shortFile;
    shortFile.duration = 15.0;
    media.AddFile(lessonfixtures::VideoPath("L02A.AVI"), shortFile);
    ASSERT_TRUE(StartLesson(2));
    ASSERT_TRUE(RunToClipEnd(20000));
    EXPECT_EQ(Shown(), kMoreStepsFollow);
}

} // namespace
} // namespace lessontest
