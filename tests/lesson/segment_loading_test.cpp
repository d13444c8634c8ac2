// Lesson start and segment loading: the form's load, the step chain and its limits, the event
// list and its limits, glossary step requests, the tool-tip rule and the lesson-common group.
#include "tests/lesson/lesson_fixture.h"

#include "platform/user/controls/tool_tip.h"

#include <gmock/gmock.h>

namespace lessontest {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Lesson 7: one segment, 701, of the given steps.
std::string LessonSeven(const std::string& segmentAndSteps) {
    // A table header may come again later in the text; its rows are then added to those already
    // there. The caller must supply segment 701, since the lesson row points to it.
    // NextLessonID=-1 means that no lesson follows.
    return std::string(lessonfixtures::kStandardRows) +
           "table Lessons\nrow LessonID=7 FirstLessonSegmentID=701 NextLessonID=-1\n" + segmentAndSteps;
}

// Gives the step ids in the order of the array. Elements are counted from 1, so the loop runs up
// to and including Count(); an element that never got its data would show up as id 0.
std::vector<int32_t> ChainIds(const lesson::LessonState& state) {
    std::vector<int32_t> ids;
    for (int i = 1; i <= state.RCChain.Count(); ++i)
        ids.push_back((*state.RCChain.Element(i))->RepeatContinueID);
    return ids;
}

TEST_F(LessonTest, ALessonStartsAtItsFirstStepInChainOrderAndPresentsOnce) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    ASSERT_TRUE(LessonLoaded());
    EXPECT_TRUE(Lesson().Visible());
    // The rows are stored 2013, 2011, 2012; the chain is followed.
    EXPECT_THAT(ChainIds(lessonState), ElementsAre(2011, 2012, 2013));
    // RCCount is kept apart from the array's own count, so both are checked against the three
    // steps.
    EXPECT_EQ(lessonState.RCCount, 3);
    EXPECT_EQ(lessonState.CurrentRC, 1);
    EXPECT_TRUE(state->Playing);
    EXPECT_FALSE(state->Paused);
    EXPECT_FALSE(lessonState.LoadingRC);
    EXPECT_THAT(TakeMessages(), IsEmpty());

    // The step bar's range, then the thumb through both ends to the step, inside its own batch.
    const size_t range = IndexOf("kscRCScroll.MaxValue = 3");
    // Stops the test before iterators are formed from an index that lies outside the recorded
    // calls.
    ASSERT_LT(range, Calls().size());
    EXPECT_THAT(std::vector<std::string>(Calls().begin() + static_cast<std::ptrdiff_t>(range),
                                         Calls().begin() + static_cast<std::ptrdiff_t>(range) + 9),
                ElementsAre("kscRCScroll.MaxValue = 3", "kscRCScroll.MinValue = 1",
                            "kscRCScroll.ThumbPosition = 1", "kbaBackdrop.Updates = False",
                            "kscRCScroll.Updates = False", "kscRCScroll.ThumbPosition = 1",
                            "kscRCScroll.ThumbPosition = 3", "kscRCScroll.ThumbPosition = 1",
                            "kscRCScroll.Updates = True"));
    // The first presentation is the whole screen, made before the form first shows.
    ASSERT_FALSE(recorder->Presentations().empty());
    // The snapshot holds the controls as they were at that presentation. Checking the form after
    // the start would not show whether the graphic was already in place when the screen was first
    // drawn.
    const lessonfixtures::Presentation& first = recorder->Presentations().front();
    EXPECT_EQ(first.method, "UpdateScreen");
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateScreen()"), 1U);
    const lessonfixtures::ChildSnapshot* graphic = first.Child("kimGraphic");
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->visible);
    EXPECT_EQ(graphic->picture, "L02/G110");
    EXPECT_TRUE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
}

TEST_F(LessonTest, AMissingLessonLoadsNoForm) {
    Open();
    // Without a lesson row the start itself fails. This differs from a refused step chain, where
    // StartLesson returns true and the form stays.
    EXPECT_FALSE(StartLesson(42));
    EXPECT_TRUE(state->ErrorHappened);
    EXPECT_FALSE(LessonLoaded());
    EXPECT_THAT(TakeMessages(), ElementsAre("There is no Lesson record for LessonID: 42"));
}

// One faulty chain and what it leaves behind. rcCount and chainElements are the expected RCCount
// and RCChain.Count() after the refusal, and they include an element that was added for a step
// whose data never came.
struct RefusedChain {
    const char* name;
    std::string rows;
    int16_t rcCount;
    int chainElements;
    const char* message;
};

class RefusedChainTest : public LessonTest, public ::testing::WithParamInterface<RefusedChain> {};

// A refused chain starts nothing: nothing plays, and the screen shows what was built.
TEST_P(RefusedChainTest, StartsNothingAndSaysWhy) {
    rows = LessonSeven(GetParam().rows);
    Open();
    // The result only tells that the lesson's form came up. The refusal shows in the message and
    // in Playing staying false.
    ASSERT_TRUE(StartLesson(7));
    EXPECT_EQ(lessonState.RCCount, GetParam().rcCount);
    EXPECT_EQ(lessonState.RCChain.Count(), GetParam().chainElements);
    EXPECT_THAT(TakeMessages(), ElementsAre(GetParam().message));
    // Searching for the bare word finds a Run call on whichever graph it was made.
    for (const std::string& call : TakeMediaCalls())
        EXPECT_EQ(call.find("Run"), std::string::npos) << call;
    EXPECT_FALSE(state->Playing);
    // The lesson-menu button has its picture: the form stays, presented, with a way out.
    ASSERT_TRUE(LessonLoaded());
    EXPECT_TRUE(Lesson().Visible());
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateScreen()"), 1U);
}

// Written out here so that a case can choose FirstRepeatContinueID freely. The id is text pasted
// into the row, and "-1" stands for no first step.
std::string Segment701(const std::string& first) {
    return "table LessonSegments\nrow LessonSegmentID=701 KavroLibGroupName=\"L02\" BackgroundGraphicID=100 "
           "HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 "
           "RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=" +
           first + " NextLessonSegmentID=-1\n";
}

// Only the id and the two links vary. Each step brings its own table header, so calls can be
// joined in whatever number a case needs.
std::string Step(int id, int previous, int next) {
    return "table RepeatContinues\nrow RepeatContinueID=" + std::to_string(id) +
           " Name=\"S\" Title=\"S\" LessonID=7 LessonSegmentID=701 PreviousRepeatContinueID=" +
           std::to_string(previous) + " NextRepeatContinueID=" + std::to_string(next) + " VideoClipID=5\n";
}

// In the loop, step 1 leads to 2 and 2 back to 1, so no -1 ever ends the walk; the limit does,
// with the same counts and message as 101 real steps. For the missing id, the second element is
// already counted when 777 is looked up, hence 2 and 2. A first id of -1 adds nothing. With a
// wrong previous id on the first step, both steps are in the chain all the same. Messages are
// compared whole, so their wording must match the program's exactly.
INSTANTIATE_TEST_SUITE_P(
    Chains, RefusedChainTest,
    ::testing::Values(
        // 101 steps: the count and the array stop one past the limit, the last without data.
        RefusedChain{"OneHundredAndOneSteps", lessonfixtures::ChainRows(701, 101, 70001, 5), 101, 101,
                     "There are more than 100 RepeatContinues in this lesson segment"},
        RefusedChain{"ALoop", Segment701("1") + Step(1, -1, 2) + Step(2, 1, 1), 101, 101,
                     "There are more than 100 RepeatContinues in this lesson segment"},
        RefusedChain{"AMissingId", Segment701("1") + Step(1, -1, 777), 2, 2,
                     "Can't find RepeatContinue with ID = 777"},
        RefusedChain{"FirstIdNone", Segment701("-1") + Step(1, -1, -1), 0, 0, "First RepeatContinueID is -1"},
        RefusedChain{"FirstStepWithAPrevious", Segment701("1") + Step(1, 5, 2) + Step(2, 1, -1), 2, 2,
                     "First RepeatContinue Segment Previous ID shoud be -1 but it's 5"}),
    [](const ::testing::TestParamInfo<RefusedChain>& info) { return std::string(info.param.name); });

// The upper edge of the limit: 100 steps are accepted, while the 101 of the refused case are not.
TEST_F(LessonTest, ASegmentOfOneHundredStepsPlays) {
    rows = LessonSeven(lessonfixtures::ChainRows(701, 100, 70001, 5));
    Open();
    ASSERT_TRUE(StartLesson(7));
    EXPECT_EQ(lessonState.RCCount, 100);
    EXPECT_EQ(BarValue("kscRCScroll", "MaxValue"), 100);
    EXPECT_TRUE(state->Playing);
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

// Clip 9 (of "L03.AVI", 0 to 4 s) with `events` events, all due after the clip's end.
std::string ClipNine(int events) {
    // The clip ends at 4 s, before its events are due, so none fires during play and only their
    // number matters to the tests.
    return LessonSeven(lessonfixtures::ChainRows(701, 1, 70001, 9) +
                       "table VideoClips\nrow VideoClipID=9 VideoID=3 InTime=0 OutTime=4\n"
                       "table GraphicLinks\nrow GraphicLinkID=91 VideoClipID=9 GraphicID=110\n" +
                       lessonfixtures::EventRows(9, events, 90000, 91, 100, 0.01));
}

TEST_F(LessonTest, AClipOfOneThousandEventsPlaysAndOneOfOneThousandAndOneDoesNot) {
    rows = ClipNine(1000);
    Open();
    ASSERT_TRUE(StartLesson(7));
    // Exactly at the limit the list has no spare element; that one appears only when a further
    // event is found.
    EXPECT_EQ(lessonState.VideoEventList.Count(), 1000);
    EXPECT_TRUE(state->Playing);
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(LessonTest, AClipOfOneThousandAndOneEventsIsRefused) {
    rows = ClipNine(1001);
    Open();
    ASSERT_TRUE(StartLesson(7));
    // One element past the limit, without data.
    EXPECT_EQ(lessonState.VideoEventList.Count(), 1001);
    // Id 0 is the default of a new element, which shows that the 1001st row was never copied.
    EXPECT_EQ((*lessonState.VideoEventList.Element(1001))->VideoEventID, 0);
    EXPECT_THAT(TakeMessages(), ElementsAre("There are more than 1000 Video Events in this Video Clip"));
    EXPECT_FALSE(state->Playing);
    // LoadingRC has to be false after a refusal too, just as after a load that plays.
    EXPECT_FALSE(lessonState.LoadingRC);
}

TEST_F(LessonTest, EventTimesAreStoredAbsoluteInTimeThenIdOrder) {
    // Both added events lie 3 s into a clip that starts at 12.5 s, so they are stored at 15.5,
    // level with event 105. Row 108 is written before 107 on purpose: the list must come out as
    // 105, 107, 108, by id and not by the order of the rows.
    rows = std::string(lessonfixtures::kStandardRows) +
           "table VideoEvents\n"
           "row VideoEventID=108 Name=\"b\" VideoClipID=1 EventTime=3 EventType=61 EventID=0\n"
           "row VideoEventID=107 Name=\"a\" VideoClipID=1 EventTime=3 EventType=61 EventID=0\n";
    Open();
    ASSERT_TRUE(StartLesson(2));
    std::vector<std::pair<int32_t, double>> events;
    for (int i = 1; i <= lessonState.VideoEventList.Count(); ++i) {
        const lesson::VideoEvent& event = **lessonState.VideoEventList.Element(i);
        events.emplace_back(event.VideoEventID, event.EventTime);
    }
    EXPECT_THAT(events, ElementsAre(std::pair(101, 12.5), std::pair(103, 12.5), std::pair(104, 14.5),
                                    std::pair(105, 15.5), std::pair(107, 15.5), std::pair(108, 15.5),
                                    std::pair(106, 16.5)));
}

// A step asked for before the lesson starts. startsAt is the expected CurrentRC, and cleared tells
// whether both the lesson and the step request go back to 0.
struct StepRequest {
    const char* name;
    int16_t request;
    int16_t startsAt;
    bool cleared;
};

class StepRequestTest : public LessonTest, public ::testing::WithParamInterface<StepRequest> {};

TEST_P(StepRequestTest, AGlossaryRequestIsHonouredOnceOrStaysPending) {
    // Five steps make requests 3 and 5 valid. Request 9 has no step, so the lesson starts at step
    // 1 and both requests keep their values, 9 and 7.
    rows = LessonSeven(lessonfixtures::ChainRows(701, 5, 70001, 5));
    Open();
    state->StartLessonRequest = 7;
    state->StartRCRequest = GetParam().request;
    ASSERT_TRUE(StartLesson(7));
    EXPECT_EQ(lessonState.CurrentRC, GetParam().startsAt);
    EXPECT_EQ(state->StartRCRequest, GetParam().cleared ? 0 : GetParam().request);
    EXPECT_EQ(state->StartLessonRequest, GetParam().cleared ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Requests, StepRequestTest,
                         ::testing::Values(StepRequest{"WithinTheSegment", 3, 3, true},
                                           StepRequest{"LastStep", 5, 5, true},
                                           StepRequest{"PastTheSegment", 9, 1, false}),
                         [](const ::testing::TestParamInfo<StepRequest>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the cases are named without spaces.
                             return std::string(info.param.name);
                         });

// The tool tip of the Pause button as the form's tool-tip window has it.
std::string PauseToolTip(lesson::frmLesson& form) {
    // A form without a tool-tip window gives "?", which keeps that case apart from a button whose
    // text is empty.
    const user::ToolTip* tips = form.ToolTips();
    return tips ? tips->ToolText(form.Item("kimButton", lesson::kButtonPause).Window()) : "?";
}

TEST_F(LessonTest, LessonsUpToThreeAndTheTutorialKeepTheirToolTipsLaterOnesLoseThem) {
    struct Case {
        int32_t lesson;
        const char* pause;
    };
    Open();
    for (const Case& row : {Case{2, "Pause"}, Case{3, "Pause"}, Case{99, "Pause"}, Case{5, ""}}) {
        SCOPED_TRACE(row.lesson);
        ASSERT_TRUE(StartLesson(row.lesson));
        EXPECT_EQ(PauseToolTip(Lesson()), row.pause);
        // An empty expected text for Pause has the terminating null as its first character, so for
        // lesson 5 the step bar must have lost its tip as well.
        EXPECT_EQ(Control("kscRCScroll").ToolTipText(), row.pause[0] ? "Lesson Segments" : "");
        // The tips are settled when the form loads. Without unloading, the next lesson would run
        // in the same form and keep the tips of the one before.
        Lesson().Unload();
        session->Run();
    }
}

TEST_F(LessonTest, ContinuingIntoALaterLessonKeepsTheToolTipsOfTheLessonTheFormLoadedWith) {
    rows = lessonfixtures::kStandardRows;
    // Lesson 3's own row is changed in place so that lesson 5 follows it. The text must match the
    // standard rows exactly: if it is not found, find returns npos and replace throws
    // std::out_of_range.
    rows.replace(rows.find("row LessonID=3 FirstLessonSegmentID=301 NextLessonID=-1"),
                 std::string("row LessonID=3 FirstLessonSegmentID=301 NextLessonID=-1").size(),
                 "row LessonID=3 FirstLessonSegmentID=301 NextLessonID=5");
    Open();
    ASSERT_TRUE(StartLesson(3));
    // Lesson 3 has a single step, so Continue at the end of its clip leads straight into the next
    // lesson.
    ASSERT_TRUE(RunToClipEnd());
    lesson::frmLesson& form = Lesson();
    form.kimButton_Click(lesson::kButtonContinue);
    session->Run();
    EXPECT_EQ(state->CurrentLessonID, 5);
    EXPECT_EQ(state->CurrentLessonSegmentID, 501);
    // The form is the same object, never reloaded. That is why Pause keeps its tip, although
    // lesson 5 started afresh shows none.
    EXPECT_EQ(&Lesson(), &form);
    EXPECT_EQ(PauseToolTip(form), "Pause");
}

TEST_F(LessonTest, ActivationSelectsTheLessonCommonGroupAgain) {
    // Runs while the tips are shown and switches the shared library to another group, as a
    // different form might do.
    whileTipsShow = [this](forms::Form&) {
        app::Procedure procedure(*state);
        lcom.SetGroupName(procedure, "TIPS");
    };
    Open();
    ASSERT_TRUE(StartLesson(2));
    // More is shown 2 s into the clip.
    RunFor(2500);
    ASSERT_TRUE(IsVisible("kimButton", lesson::kButtonMore));
    Click("kimButton", lesson::kButtonMore);
    app::Procedure procedure(*state);
    // The callback left the group at "TIPS", so "LCOM" can only be back because the lesson form
    // selected it again on becoming active.
    EXPECT_EQ(lcom.GroupName(procedure), "LCOM");
    EXPECT_EQ(App().ActiveForm(), &Lesson());
}

// When the first segment load stops before anything is presented, what was built is presented;
// without the lesson-menu button's picture the lesson goes back to the lesson menu.
TEST_F(LessonTest, AFirstLoadWithoutTheLessonMenuButtonGoesBackToTheLessonMenu) {
    // Removed before the lesson starts, so the picture is already missing at the first segment
    // load.
    library.Remove("MCOM", "LEDO");
    Open();
    // The start still counts as successful, although the form is gone by the time the checks below
    // run.
    ASSERT_TRUE(StartLesson(2));
    // The picture that cannot be had, and the closing of a slot that never opened.
    EXPECT_THAT(TakeMessages(), AllOf(Not(IsEmpty()), Each("ErrorHappened")));
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateScreen()"), 1U);
    EXPECT_FALSE(LessonLoaded());
    EXPECT_EQ(App().ActiveForm(), App().Forms("frmLessMenu").Loaded());
    EXPECT_FALSE(state->Busy);
    // No movie file is left in slot 0, so going back to the menu leaves no clip open there.
    EXPECT_EQ(movie->MovieFileName(0), "");
}

} // namespace
} // namespace lessontest
