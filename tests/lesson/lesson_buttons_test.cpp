// The lesson's buttons and keys: the busy guard, the space bar, Pause and Run against the graph,
// the tips popup, the indexes without an action, the frames a click leaves, and leaving.
#include "tests/lesson/lesson_fixture.h"

#include "app/field_reads.h"
#include "platform/forms/screen.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace lessontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The tests act in two ways: kimButton_Click and HandleKey are called directly to check the
// handler alone, while Click and PressSpace send injected input and let the program run. Results
// are read from state, from the live controls and from the recorded media calls and messages.
class LessonButtonsTest : public LessonTest {
protected:
    // Lesson 2 playing its first step.
    void Play() {
        // What starting the lesson logs is taken and dropped at the end, so a test's later takes
        // hold only what its own actions caused.
        Open();
        ASSERT_TRUE(StartLesson(2));
        (void)TakeMediaCalls();
        (void)TakeMessages();
    }
    // The property is read from the live control by way of Lesson(), so this can be asked only
    // while the lesson form exists.
    bool TimerOn() { return Control("tmrVideoTimer").Get("Enabled")->AsBool(); }
    // A substring match, so a test need not name the graph: ".Run()" is found in "graph1.Run()".
    static bool Has(const Texts& calls, const std::string& what) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.find(what) != std::string::npos; });
    }
    // IsLoaded tells only the present state; the log would also show a popup that was loaded and
    // unloaded again within the click.
    bool TipsLoadedEver() {
        return std::find(script.log.begin(), script.log.end(), "frmTips.Load") != script.log.end();
    }
};

TEST_F(LessonButtonsTest, ClicksAndTheSpaceBarDoNothingWhileAnotherClickRuns) {
    Play();
    // The message of button 7 holds the click while it shows.
    session->MessageBoxes().Answer({false, [this] {
                                        // This callback runs inside the first click, on the same
                                        // call stack, so both calls below are nested and must
                                        // return without acting. Either of them would otherwise
                                        // pause the playing clip. 32 is the space character.
                                        EXPECT_TRUE(state->Busy);
                                        Lesson().kimButton_Click(lesson::kButtonPause);
                                        Lesson().HandleKey(32);
                                    }});
    Lesson().kimButton_Click(7);
    // Exactly one message: the nested calls added none of their own.
    EXPECT_THAT(TakeMessages(), ElementsAre(lesson::kButtonNotHandledMessage));
    EXPECT_TRUE(state->Playing);
    EXPECT_FALSE(state->Busy);
    EXPECT_FALSE(Has(TakeMediaCalls(), "Pause"));

    // A click by the user while Busy is held elsewhere.
    state->Busy = true;
    Click("kimButton", lesson::kButtonPause);
    EXPECT_TRUE(state->Playing);
    state->Busy = false;
}

// One key stands for three buttons, chosen by state: Pause while playing, Run while paused,
// Continue once the clip has ended.
TEST_F(LessonButtonsTest, TheSpaceBarActsAsTheButtonOfTheState) {
    Play();
    PressSpace();
    EXPECT_TRUE(state->Paused);
    EXPECT_FALSE(TimerOn());
    PressSpace();
    EXPECT_TRUE(state->Playing);
    EXPECT_TRUE(TimerOn());
    ASSERT_TRUE(RunToClipEnd());
    PressSpace();
    // The step goes from 1 to 2, which shows that the press acted as Continue and did not replay
    // the ended clip.
    EXPECT_EQ(lessonState.CurrentRC, 2);
    EXPECT_TRUE(state->Playing);
    EXPECT_FALSE(state->Busy);

    // While the tips screen shows, the space bar does nothing.
    state->PopupShowing = true;
    PressSpace();
    EXPECT_TRUE(state->Playing);
    state->PopupShowing = false;

    // No state applies.
    state->Playing = false;
    // Playing was the one flag left set by the new step, so with it cleared by hand the key finds
    // nothing to act as and reports that.
    PressSpace();
    EXPECT_THAT(TakeMessages(), ElementsAre(lesson::kSpaceKeyNotHandledMessage));
}

// Several key-downs without a key-up are what auto-repeat delivers. The program runs after each
// one, so an action tied to the press would show up before the release. Three such actions would
// pause, run and pause again, which the count of a single Pause call at the end also rules out.
TEST_F(LessonButtonsTest, AHeldSpaceBarActsOnceOnRelease) {
    Play();
    for (int repeat = 0; repeat < 3; ++repeat) {
        session->KeyDown(32);
        session->Run();
    }
    EXPECT_TRUE(state->Playing);
    session->KeyUp(32);
    session->Run();
    EXPECT_TRUE(state->Paused);
    Texts media = TakeMediaCalls();
    EXPECT_EQ(
        std::count_if(media.begin(), media.end(),
                      [](const std::string& call) { return call.find(".Pause()") != std::string::npos; }),
        1);
}

// RCWaiting stays set at the end of the series, so that flag alone would make the space bar act as
// Continue. The button being hidden is what has to stop it.
TEST_F(LessonButtonsTest, SpaceAtTheEndOfTheSeriesDoesNothingWithContinueHidden) {
    Open();
    ASSERT_TRUE(StartLesson(3));
    ASSERT_TRUE(RunToClipEnd());
    ASSERT_FALSE(IsVisible("kimButton", lesson::kButtonContinue));
    // Cleared after the clip's end, so the zero count below covers the press alone.
    recorder->Clear();
    PressSpace();
    EXPECT_TRUE(state->RCWaiting);
    EXPECT_EQ(CountOf("kbaBackdrop.Updates = False"), 0U);
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(LessonButtonsTest, PauseAndRunFollowTheGraphsState) {
    struct Case {
        const char* name;
        int16_t button;
        // Runs after Play(), so every row starts from a running graph and changes only what it
        // names.
        std::function<void()> arrange;
        bool acts;
        // The frame tells two kinds of refusal apart. It is 1 when the lesson is neither playing
        // nor paused, and 2 when one of those applies, even if the graph's own state then makes
        // the click do nothing.
        int16_t frame; // the button's frame afterwards
    };
    const Case cases[] = {
        {"pause while running", lesson::kButtonPause, [] {}, true, 2},
        {"pause with the graph stopped", lesson::kButtonPause, [this] { movie->StopMovie(); }, false, 2},
        {"pause, neither playing nor paused", lesson::kButtonPause, [this] { state->Playing = false; }, false,
         1},
        {"run while paused", lesson::kButtonRun, [this] { movie->PauseMovie(); }, true, 2},
        {"run with the graph stopped", lesson::kButtonRun,
         [this] {
             movie->PauseMovie();
             movie->StopMovie();
         },
         true, 2},
        {"run with the graph running", lesson::kButtonRun,
         [this] {
             movie->PauseMovie();
             movie->RunMovie(-1);
         },
         false, 2},
        {"run, neither playing nor paused", lesson::kButtonRun, [this] { state->Playing = false; }, false, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row leaves the graph and the flags changed, so none may inherit from the one
        // before.
        Restart();
        Play();
        row.arrange();
        (void)TakeMediaCalls();
        // Read after arrange() and before the click, because the arrangement itself can change
        // both. A row that does not act is then held to these values and not to fixed ones.
        const bool pausedBefore = state->Paused;
        const bool timerBefore = TimerOn();
        Lesson().kimButton_Click(row.button);
        const Texts media = TakeMediaCalls();
        if (row.button == lesson::kButtonPause) {
            EXPECT_EQ(Has(media, ".Pause()"), row.acts);
            EXPECT_EQ(state->Paused, row.acts);
            EXPECT_EQ(TimerOn(), row.acts ? false : timerBefore);
        } else {
            EXPECT_EQ(Has(media, ".Run()"), row.acts);
            // Played on from where it stood: no seek.
            EXPECT_FALSE(Has(media, "PutCurrentPosition"));
            EXPECT_EQ(state->Playing, row.acts);
            // In "run with the graph running" acts is false, so Paused must equal pausedBefore; in
            // "run while paused" acts is true, so it must be false whatever it was.
            EXPECT_EQ(state->Paused, pausedBefore && !row.acts);
            EXPECT_EQ(TimerOn(), row.acts ? true : timerBefore);
        }
        EXPECT_EQ(FrameOf(row.button), row.frame);
        EXPECT_FALSE(state->Busy);
    }
}

TEST_F(LessonButtonsTest, MoreOpensTheTipsScreenOverThePausedLessonAndPlaysOnAfterIt) {
    // The defaults are the opposite of what is expected below (3, 700, true, false, false), so the
    // test fails if the callback never runs.
    struct Seen {
        int16_t index = 0;
        int32_t tip = 0;
        bool popupShowing = false;
        bool timer = true;
        bool busy = true;
        Texts media;
    } seen;
    // Called while the popup shows, inside the click, since these values have changed again by the
    // time Click returns. Taking the media calls here also splits the log: a Run found afterwards
    // can come only from the return to the lesson.
    whileTipsShow = [&](forms::Form&) {
        seen.index = state->TipsEventIndex;
        // The button's tag is a position in the event list, not an id: position 3 holds the event
        // whose EventID is 700.
        seen.tip = (*lessonState.VideoEventList.Element(seen.index))->EventID;
        seen.popupShowing = state->PopupShowing;
        seen.timer = TimerOn();
        seen.busy = state->Busy;
        seen.media = TakeMediaCalls();
    };
    Play();
    // Plays far enough for the clip's events to show the More button and give it its tag.
    RunFor(2500);
    ASSERT_TRUE(IsVisible("kimButton", lesson::kButtonMore));
    EXPECT_EQ(TagOf("kimButton", lesson::kButtonMore), "3");
    recorder->Clear();
    Click("kimButton", lesson::kButtonMore);
    EXPECT_EQ(seen.index, 3);
    EXPECT_EQ(seen.tip, 700);
    EXPECT_TRUE(seen.popupShowing);
    EXPECT_FALSE(seen.timer);
    // Busy is not held while the popup is up; PopupShowing is the flag that keeps the space bar
    // quiet then.
    EXPECT_FALSE(seen.busy);
    EXPECT_TRUE(Has(seen.media, ".Pause()"));
    EXPECT_TRUE(Has(seen.media, ".Stop()"));
    // Back: the screen presented in full, the popup unloaded, the clip running on from where
    // it stood.
    EXPECT_LT(IndexOf("kbaBackdrop.UpdateScreen()"), Calls().size());
    EXPECT_FALSE(App().Forms("frmTips").IsLoaded());
    EXPECT_FALSE(state->PopupShowing);
    const Texts media = TakeMediaCalls();
    EXPECT_TRUE(Has(media, ".Run()"));
    EXPECT_FALSE(Has(media, "PutCurrentPosition"));
    EXPECT_TRUE(state->Playing);
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(FrameOf(lesson::kButtonMore), 2);
    EXPECT_FALSE(state->Busy);
}

TEST_F(LessonButtonsTest, TheTipsScreenResumesAPausedLessonButNotAnEndedClip) {
    // Not ended: the popup's return runs the clip and Playing is true. Ended: no Run is logged,
    // Playing stays false and RCWaiting stays true, so the lesson still waits for Continue.
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "at the clip's end" : "while paused");
        Restart();
        Play();
        if (ended)
            ASSERT_TRUE(RunToClipEnd());
        else
            Lesson().kimButton_Click(lesson::kButtonPause);
        // Written by hand so that the button points to event 1 without waiting for the clip to set
        // it.
        ASSERT_TRUE(Control("kimButton", lesson::kButtonTerms).Put("Tag", com::Variant::FromString("1")));
        (void)TakeMediaCalls();
        Lesson().kimButton_Click(lesson::kButtonTerms);
        EXPECT_EQ(state->TipsEventIndex, 1);
        EXPECT_EQ(Has(TakeMediaCalls(), ".Run()"), !ended);
        EXPECT_EQ(state->Playing, !ended);
        EXPECT_EQ(state->RCWaiting, ended);
    }
}

TEST_F(LessonButtonsTest, ATagThatNamesNoEventOpensNothing) {
    // The numbers miss the list on each side: "0" is below the first position, 1, "8" is past the
    // end, and "40000" exceeds 32767, the largest int16_t.
    for (const char* tag : {"abc", "", "0", "8", "40000"}) {
        SCOPED_TRACE(tag);
        Restart();
        Play();
        ASSERT_TRUE(Control("kimButton", lesson::kButtonMore).Put("Tag", com::Variant::FromString(tag)));
        Lesson().kimButton_Click(lesson::kButtonMore);
        EXPECT_THAT(TakeMessages(), ElementsAre("ErrorHappened"));
        EXPECT_FALSE(TipsLoadedEver());
        // The failing path must undo what the click set up: a Busy left set would block every
        // later click, and the mouse pointer has to be the default again.
        EXPECT_FALSE(state->Busy);
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
        EXPECT_TRUE(state->Playing);
    }
}

TEST_F(LessonButtonsTest, IndexesWithoutAnActionSayItAndChangeNothingElse) {
    Play();
    for (int16_t index : {int16_t{7}, int16_t{10}, int16_t{11}, int16_t{-1}}) {
        SCOPED_TRACE(index);
        Lesson().kimButton_Click(index);
        Texts messages = TakeMessages();
        EXPECT_THAT(messages, Contains(lesson::kButtonNotHandledMessage));
        // The notice has to come last, which leaves room for an index that reports something else
        // before it.
        EXPECT_EQ(messages.back(), lesson::kButtonNotHandledMessage);
        EXPECT_TRUE(state->Playing);
        EXPECT_EQ(lessonState.CurrentRC, 1);
        EXPECT_FALSE(state->Busy);
    }
    // Unlike the four buttons of the next test, these do not return to frame 1.
    EXPECT_EQ(FrameOf(7), 2);
    EXPECT_EQ(FrameOf(10), 2);
}

TEST_F(LessonButtonsTest, TheLessonButtonsEndOnThePointerOverFrame) {
    Play();
    // The clicks run in sequence on one lesson with no restart, so each starts from what the
    // previous one left.
    for (int16_t button : {lesson::kButtonPreviousGraphic, lesson::kButtonNextGraphic, lesson::kButtonRepeat,
                           lesson::kButtonContinue}) {
        SCOPED_TRACE(button);
        Lesson().kimButton_Click(button);
        EXPECT_EQ(FrameOf(button), 1);
    }
}

// The lesson menu's activation unloads the lesson while the menu button's click still runs: the
// rest of the click runs on the live form, nothing loads it again and Busy ends clear.
TEST_F(LessonButtonsTest, LeavingTheLessonShowsTheLessonMenuWhichUnloadsIt) {
    Play();
    recorder->Clear();
    Click("kimButton", lesson::kButtonLessonMenu);
    EXPECT_FALSE(LessonLoaded());
    // Code that touched the form by name after the unload could create a second one; the count
    // shows that it did not happen.
    EXPECT_EQ(lessonFormsMade, 1);
    EXPECT_EQ(App().ActiveForm(), App().Forms("frmLessMenu").Loaded());
    EXPECT_FALSE(state->Busy);
    EXPECT_EQ(movie->MovieFileName(0), "");
    EXPECT_EQ(media.GraphsAlive(), 0);
    // The timer stopped, then the button's frame went back to pointer-over before the menu took
    // over.
    const size_t timerOff =
        IndexOf("tmrVideoTimer.Enabled = False", IndexOf("kimButton(0).CurrentFrame = 2"));
    // The search for the timer starts at the pressed frame, 2, so a stop recorded before the click
    // cannot match.
    ASSERT_LT(timerOff, Calls().size());
    // The position directly after the timer's means that no other recorded call comes between the
    // two.
    EXPECT_EQ(IndexOf("kimButton(0).CurrentFrame = 1", timerOff), timerOff + 1);
    // Nothing of the video module reaches the unloaded form.
    movie->PlayMovie(-1);
    EXPECT_FALSE(LessonLoaded());
}

} // namespace
} // namespace lessontest
