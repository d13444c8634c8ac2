// Seeking and the visual rebuild: the summary of the events up to a time, the seek, the walk of
// the previous and next graphic buttons, the step bar's click and release, and the video bar's
// drag.
#include "tests/lesson/lesson_fixture.h"

#include "platform/forms/screen.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace lessontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class SeekingTest : public LessonTest {
protected:
    void Play(int32_t lessonID = 2) {
        Open();
        ASSERT_TRUE(StartLesson(lessonID));
        (void)TakeMediaCalls();
        (void)TakeMessages();
    }
    std::vector<std::string> Seeks() {
        std::vector<std::string> seeks;
        for (const std::string& call : TakeMediaCalls())
            if (call.find("PutCurrentPosition") != std::string::npos)
                seeks.push_back(call.substr(call.find('.') + 1));
        return seeks;
    }
};

// Overlays 20 and 21 shown at 10 s and 12 s, 20 hidden at 14 s, 22 shown at 16 s.
TEST_F(SeekingTest, TheRebuildBringsOverlaysBackInEntryOrder) {
    Play();
    struct Case {
        double t;
        std::vector<std::string> tags; // slots 1 to 3
        std::vector<int32_t> zLevels;
    };
    for (const Case& row : {Case{17, {"22", "21", "0"}, {1, 2, 0}}, Case{13, {"20", "21", "0"}, {1, 2, 0}}}) {
        SCOPED_TRACE(row.t);
        SetEvents({{10, lesson::EventShowOverlay, 20},
                   {12, lesson::EventShowOverlay, 21},
                   {14, lesson::EventHideOverlay, 20},
                   {16, lesson::EventShowOverlay, 22}});
        Lesson().ResetVisualsPosition(row.t);
        std::vector<std::string> tags;
        std::vector<int32_t> zLevels;
        for (int16_t slot = 1; slot <= 3; ++slot) {
            tags.push_back(TagOf("kimOverlay", slot));
            zLevels.push_back(IsVisible("kimOverlay", slot) ? ZLevelOf("kimOverlay", slot) : 0);
        }
        EXPECT_EQ(tags, row.tags);
        EXPECT_EQ(zLevels, row.zLevels);
        // Every event up to t is marked carried out, none after.
        for (int i = 1; i <= lessonState.VideoEventList.Count(); ++i) {
            const lesson::VideoEvent& event = **lessonState.VideoEventList.Element(i);
            EXPECT_EQ(event.Fired, event.EventTime <= row.t) << i;
        }
        EXPECT_EQ(Calls().back(), "kbaBackdrop.UpdateChanges()");
    }
}

TEST_F(SeekingTest, TheRebuildAppliesOnlyTheResultOfTheEventsUpToTheTime) {
    Play();
    // Before the clip's graphic and text events: what the screen shows stays.
    SetEvents({{15, lesson::EventShowGraphic, 12}, {15, lesson::EventShowText, 1}});
    Lesson().ResetVisualsPosition(14);
    EXPECT_THAT(recorder->CallsStartingWith("kimGraphic."), IsEmpty());
    EXPECT_THAT(recorder->CallsStartingWith("ktxRTFText."), IsEmpty());
    EXPECT_EQ(recorder->PictureOf("kimGraphic", 0), "L02/G110");

    // More exactly at the seek time, with the index of its event.
    SetEvents(
        {{13, lesson::EventShowTerms, 1}, {16, lesson::EventShowMore, 700}, {16.5, lesson::EventHideMore}});
    Lesson().ResetVisualsPosition(16);
    EXPECT_TRUE(IsVisible("kimButton", lesson::kButtonMore));
    EXPECT_EQ(TagOf("kimButton", lesson::kButtonMore), "2");
    EXPECT_EQ(TagOf("kimButton", lesson::kButtonTerms), "1");

    // The last video event up to t decides; with none, the window is shown.
    struct Case {
        const char* name;
        std::vector<Event> events;
        const char* left;
    };
    for (const Case& row : {Case{"hidden last", {{13, 61}, {15, 62}}, "PutLeft(700)"},
                            Case{"shown last", {{13, 62}, {15, 61}}, "PutLeft(296)"},
                            Case{"none", {{13, 22, 12}}, "PutLeft(296)"}}) {
        SCOPED_TRACE(row.name);
        SetEvents(row.events);
        (void)TakeMediaCalls();
        Lesson().ResetVisualsPosition(16);
        Texts lefts;
        for (const std::string& call : TakeMediaCalls())
            if (call.find("PutLeft") != std::string::npos)
                lefts.push_back(call.substr(call.find('.') + 1));
        EXPECT_THAT(lefts, ElementsAre(row.left));
    }
}

TEST_F(SeekingTest, TheRebuildDropsAnEleventhOverlayAndReportsAnUnknownTypeOnce) {
    Play();
    std::vector<Event> events;
    for (int i = 0; i < 11; ++i)
        events.push_back({13, lesson::EventShowOverlay, 20 + i % 4});
    events.push_back({13, 77});
    // A hide without its show is passed over silently here.
    events.push_back({13, lesson::EventHideOverlay, 99});
    SetEvents(events);
    Lesson().ResetVisualsPosition(14);
    for (int16_t slot = 1; slot <= lesson::kOverlaySlots; ++slot)
        EXPECT_TRUE(IsVisible("kimOverlay", slot)) << slot;
    EXPECT_EQ(ZLevelOf("kimOverlay", 10), 10);
    EXPECT_THAT(TakeMessages(),
                ElementsAre("Video Event not handled by ResetVisualsPosition...invalid type of: 77"));
}

TEST_F(SeekingTest, ASeekPlaysFromItsTimeWithThePromptsHiddenAndTheLessonStillWaiting) {
    Play();
    ASSERT_TRUE(RunToClipEnd());
    (void)TakeMediaCalls();
    Lesson().SeekTo(15);
    const Texts media = TakeMediaCalls();
    EXPECT_THAT(media, Contains("graph1.PutCurrentPosition(15)"));
    EXPECT_THAT(media, Contains("graph1.Run()"));
    EXPECT_TRUE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
    EXPECT_TRUE(state->Playing);
    for (const char* prompt : {"kimSegText", "kimLessText"})
        EXPECT_FALSE(IsVisible(prompt)) << prompt;
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonRepeat));
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonContinue));
    EXPECT_TRUE(state->RCWaiting);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    // The lesson still waits for Repeat or Continue: the space bar continues.
    PressSpace();
    EXPECT_EQ(lessonState.CurrentRC, 2);
}

// Clip 1's links by GraphicLinkID: 10 (graphic 1), 11 (110), 12 (111), 13 (no graphic),
// 14 (graphic 10), 15 (112), 16 (no graphic); the clip shows 11 at 12.5 s, 12 at 15.5 s and
// 15 at 17.5 s.
TEST_F(SeekingTest, TheGraphicWalkPassesOverGraphicsOneAndTenAndRowsWithoutAGraphic) {
    rows += "table GraphicLinks\n"
            "row GraphicLinkID=10 VideoClipID=1 GraphicID=1\n"
            "row GraphicLinkID=13 VideoClipID=1 GraphicID=null\n"
            "row GraphicLinkID=14 VideoClipID=1 GraphicID=10\n"
            "row GraphicLinkID=15 VideoClipID=1 GraphicID=112\n"
            "row GraphicLinkID=16 VideoClipID=1 GraphicID=null\n"
            "table VideoEvents\n"
            "row VideoEventID=112 Name=\"g\" VideoClipID=1 EventTime=5 EventType=22 EventID=15\n";
    Play();
    Lesson().kimButton_Click(lesson::kButtonPause);
    (void)TakeMediaCalls();
    struct Step {
        const char* name;
        bool next;
        std::vector<std::string> seeks;
    };
    const Step walk[] = {
        {"next from 11", true, {"PutCurrentPosition(15.5)"}},
        {"next from 12 past 13 and 14", true, {"PutCurrentPosition(17.5)"}},
        {"next from the last: nothing", true, {}},
        {"previous from 15 past 14 and 13", false, {"PutCurrentPosition(15.5)"}},
        {"previous from 12", false, {"PutCurrentPosition(12.5)"}},
        // Only graphic 1 before it: the current graphic starts again.
        {"previous from the first restarts it", false, {"PutCurrentPosition(12.5)"}},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.name);
        App().Screen().SetMousePointer(forms::kPointerHourglass);
        if (step.next)
            Lesson().NextGraphic();
        else
            Lesson().PreviousGraphic();
        EXPECT_EQ(Seeks(), step.seeks);
        EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    }
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(SeekingTest, TheNextGraphicButtonSeeksToTheNextGraphicsFirstShowEvent) {
    Play();
    Click("kimButton", lesson::kButtonNextGraphic);
    EXPECT_EQ(Seeks(), (std::vector<std::string>{"PutCurrentPosition(15.5)"}));
    EXPECT_EQ(recorder->PictureOf("kimGraphic", 0), "L02/G111");
    EXPECT_EQ(FrameOf(lesson::kButtonNextGraphic), 1);
    EXPECT_TRUE(state->Playing);
}

// The step bar of lesson 2: three steps over 334 pixels from x = 23; its Width is twips, the
// pointer's x pixels of its window, converted once.
TEST_F(SeekingTest, AClickOnTheStepBarStartsTheStepUnderThePointer) {
    Play();
    ASSERT_EQ(Control("kscRCScroll").Width(), 334 * 15);
    struct Case {
        int x;
        int16_t step;
    };
    for (const Case& row : {Case{23 + 167, 2}, Case{23 + 330, 3}, Case{23 + 2, 1}}) {
        SCOPED_TRACE(row.x);
        RunFor(600);
        ClickAt(row.x, 420 + 19);
        EXPECT_EQ(lessonState.CurrentRC, row.step);
        EXPECT_EQ(BarValue("kscRCScroll", "ThumbPosition"), row.step);
        EXPECT_TRUE(state->Playing);
        EXPECT_FALSE(state->Busy);
        const Texts media = TakeMediaCalls();
        // The clip was paused before the step started (in the graph of the step's own file).
        auto first = [&](const char* call) {
            return std::find_if(media.begin(), media.end(),
                                [&](const std::string& logged) { return logged.ends_with(call); }) -
                   media.begin();
        };
        EXPECT_LT(first(".Pause()"), first(".Run()"));
        EXPECT_LT(first(".Run()"), static_cast<std::ptrdiff_t>(media.size()));
    }
}

TEST_F(SeekingTest, AClickOnAStepBarOfOneStepRestartsIt) {
    Play(3);
    ASSERT_EQ(BarValue("kscRCScroll", "MaxValue"), 1);
    RunFor(1500);
    ClickAt(23 + 250, 420 + 19);
    EXPECT_EQ(lessonState.CurrentRC, 1);
    EXPECT_THAT(Seeks(), ElementsAre("PutCurrentPosition(0)"));
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(SeekingTest, TheStepBarsOwnThumbNeverChoosesAStep) {
    Play();
    Lesson().kscRCScroll_ThumbRelease(3);
    EXPECT_EQ(BarValue("kscRCScroll", "ThumbPosition"), 1);
    EXPECT_EQ(lessonState.CurrentRC, 1);
}

TEST_F(SeekingTest, DraggingTheVideoThumbShowsStillsAndTheReleaseSeeksAndPlays) {
    Play();
    RunFor(500);
    (void)TakeMediaCalls();
    recorder->Clear();
    // The thumb (12 pixels) over a track of 230 pixels for 1250 to 2000.
    const int value = BarValue("kscVideoScroll", "ThumbPosition");
    const int thumbLeft = 372 + (value - 1250) * 230 / 750;
    Drag(user::POINT{thumbLeft + 6, 310 + 13}, user::POINT{thumbLeft + 106, 310 + 13});
    const Texts calls = Calls();
    const Texts media = TakeMediaCalls();
    // Every track event paused and hid both buttons; the positions are whole tenths.
    std::vector<std::string> stills;
    for (const std::string& call : media)
        if (call.find("PutCurrentPosition") != std::string::npos)
            stills.push_back(call);
    ASSERT_GE(stills.size(), 2U);
    for (const std::string& still : stills) {
        const std::string seconds = still.substr(still.find('(') + 1);
        EXPECT_LE(seconds.size() - seconds.find('.'), 3U) << still;
    }
    EXPECT_THAT(calls, Not(Contains("kimButton(6).Visible = True")));
    EXPECT_FALSE(state->VideoDragging);
    // The release rebuilt the screen at the last still and played from it.
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateChanges()"), 1U);
    EXPECT_EQ(media.back(), "graph1.PutVisible(true)");
    EXPECT_EQ(media[media.size() - 2], "graph1.Run()");
    EXPECT_EQ(media[media.size() - 3], stills.back());
    EXPECT_TRUE(state->Playing);
    EXPECT_TRUE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
    EXPECT_THAT(recorder->CallsStartingWith("kimGraphic.LoadFrameHandle"), testing::SizeIs(1));
}

TEST_F(SeekingTest, TheVideoBarCutsHundredthsToWholeTenths) {
    Play();
    Lesson().kscVideoScroll_ThumbTrack(1587);
    EXPECT_TRUE(state->VideoDragging);
    EXPECT_TRUE(state->Paused);
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonPause));
    EXPECT_FALSE(IsVisible("kimButton", lesson::kButtonRun));
    EXPECT_FALSE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
    EXPECT_THAT(Seeks(), ElementsAre("PutCurrentPosition(15.8)"));
    Lesson().kscVideoScroll_ThumbRelease(1587);
    EXPECT_THAT(Seeks(), ElementsAre("PutCurrentPosition(15.8)"));
    EXPECT_TRUE(state->Playing);
    // Past 3276.7 s the tenths still fit.
    Lesson().kscVideoScroll_ThumbTrack(400019);
    EXPECT_THAT(Seeks(), ElementsAre("PutCurrentPosition(4000.1)"));
}

TEST_F(SeekingTest, AReleaseWhilePlayingWithoutADragSeeksNowhere) {
    Play();
    recorder->Clear();
    Lesson().kscVideoScroll_ThumbRelease(1700);
    EXPECT_THAT(TakeMediaCalls(), IsEmpty());
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_TRUE(state->Playing);
}

// A clip whose times round to the same hundredth gives a bar with equal bounds.
TEST_F(SeekingTest, AClipShorterThanAHundredthPlaysOnABarWithEqualBounds) {
    rows += "table Lessons\nrow LessonID=7 FirstLessonSegmentID=701 NextLessonID=-1\n" +
            lessonfixtures::ChainRows(701, 1, 70001, 9) +
            "table VideoClips\nrow VideoClipID=9 VideoID=3 InTime=5.001 OutTime=5.004\n"
            "table GraphicLinks\nrow GraphicLinkID=91 VideoClipID=9 GraphicID=110\n" +
            lessonfixtures::EventRows(9, 1, 90000, 91, 0, 0);
    Play(7);
    EXPECT_EQ(BarValue("kscVideoScroll", "MinValue"), 500);
    EXPECT_EQ(BarValue("kscVideoScroll", "MaxValue"), 500);
    ASSERT_TRUE(RunToClipEnd(5000));
    EXPECT_EQ(BarValue("kscVideoScroll", "ThumbPosition"), 500);
    Lesson().kscVideoScroll_ThumbTrack(500);
    Lesson().kscVideoScroll_ThumbRelease(500);
    EXPECT_TRUE(state->Playing);
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

} // namespace
} // namespace lessontest
