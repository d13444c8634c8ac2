// The video timeline: batches of due events, the video window events, the More and Terms Tags,
// unknown types, the tick at the clip's end and a position that cannot be read.
#include "tests/lesson/lesson_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace lessontest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VideoTimelineTest : public LessonTest {
protected:
    // Lesson 2's first step, paused so that no tick runs, with the clip's events replaced.
    void PausedWith(const std::vector<Event>& events) {
        Open();
        ASSERT_TRUE(StartLesson(2));
        Lesson().kimButton_Click(lesson::kButtonPause);
        SetEvents(events);
        (void)TakeMediaCalls();
        (void)TakeMessages();
    }
    Texts VideoLefts() {
        Texts lefts;
        for (const std::string& call : TakeMediaCalls())
            if (call.find("PutLeft") != std::string::npos)
                lefts.push_back(call.substr(call.find('.') + 1));
        return lefts;
    }
};

TEST_F(VideoTimelineTest, EveryDueEventFiresOnceInListOrderAndTheBatchIsPresentedOnce) {
    PausedWith({{15.0, lesson::EventShowGraphic, 12},
                {15.0, lesson::EventShowOverlay, 21},
                {15.0000001, lesson::EventShowGraphic, 11}});
    Lesson().ProcessVideoEvents(15.0);
    // An event exactly at t is due; the one just after it is not.
    const size_t graphic = IndexOf("kimGraphic.LoadFrameHandle(L02/G111)");
    // Overlay 20 of the clip's start holds slot 1.
    const size_t overlay = IndexOf("kimOverlay(2).LoadFrameHandle(L02/OV21)");
    EXPECT_LT(graphic, overlay);
    EXPECT_LT(overlay, Calls().size());
    EXPECT_EQ(CountOf("kimGraphic.LoadFrameHandle(L02/G110)"), 0U);
    EXPECT_EQ(IndexOf("kbaBackdrop.Updates = False"), 0U);
    EXPECT_EQ(CountOf("kbaBackdrop.Updates = False"), 2U);
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateChanges()"), 1U);
    EXPECT_EQ(Calls().back(), "kbaBackdrop.UpdateChanges()");

    // Carried out events are not carried out again.
    recorder->Clear();
    Lesson().ProcessVideoEvents(15.0);
    EXPECT_EQ(CountOf("kimGraphic.LoadFrameHandle(L02/G111)"), 0U);
    EXPECT_THAT(Calls(), ElementsAre("kbaBackdrop.Updates = True"));
}

TEST_F(VideoTimelineTest, AShowVideoEventAloneTurnsUpdatesOnAndShowsTheWindowAfterwards) {
    PausedWith({{13.0, lesson::EventShowVideo}});
    Lesson().ProcessVideoEvents(13.0);
    EXPECT_THAT(Calls(), ElementsAre("kbaBackdrop.Updates = False", "kbaBackdrop.Updates = True"));
    EXPECT_THAT(VideoLefts(), ElementsAre("PutLeft(296)"));
}

TEST_F(VideoTimelineTest, HideVideoActsAtOnceAndCancelsAnEarlierShowOfItsBatch) {
    struct Case {
        const char* name;
        int32_t first, second;
        std::vector<std::string> lefts;
    };
    const Case cases[] = {
        {"show then hide", lesson::EventShowVideo, lesson::EventHideVideo, {"PutLeft(700)"}},
        {"hide then show", lesson::EventHideVideo, lesson::EventShowVideo, {"PutLeft(700)", "PutLeft(296)"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        PausedWith({{13.0, row.first}, {13.0, row.second}});
        // Where the media log stands when the batch is presented.
        size_t mediaAtPresentation = 0;
        recorder->OnPresentation(
            [&](const lessonfixtures::Presentation&) { mediaAtPresentation = media.Log().size(); });
        const size_t mediaBefore = media.Log().size();
        Lesson().ProcessVideoEvents(13.0);
        EXPECT_EQ(VideoLefts(), row.lefts);
        // The hide comes before the presentation, a show after it.
        EXPECT_EQ(mediaAtPresentation - mediaBefore, 1U);
        recorder->OnPresentation(nullptr);
    }
}

TEST_F(VideoTimelineTest, MoreAndTermsCarryTheIndexOfTheEventThatShowedThem) {
    // Sixteen events before More, so it is the seventeenth.
    std::vector<Event> events(16, Event{13.0, lesson::EventShowVideo});
    events.push_back({13.0, lesson::EventShowMore, 700});
    events.push_back({13.0, lesson::EventShowTerms, 701});
    events.push_back({14.0, lesson::EventHideMore});
    events.push_back({14.0, lesson::EventHideTerms});
    PausedWith(events);

    Lesson().ProcessVideoEvents(13.5);
    for (auto [button, tag] : {std::pair(lesson::kButtonMore, "17"), std::pair(lesson::kButtonTerms, "18")}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(TagOf("kimButton", button), tag);
        EXPECT_TRUE(IsVisible("kimButton", button));
        EXPECT_TRUE(Control("kimButton", button).Get("Enabled")->AsBool());
    }
    Lesson().ProcessVideoEvents(14.0);
    for (int16_t button : {lesson::kButtonMore, lesson::kButtonTerms}) {
        EXPECT_EQ(TagOf("kimButton", button), "0");
        EXPECT_FALSE(IsVisible("kimButton", button));
        EXPECT_FALSE(Control("kimButton", button).Get("Enabled")->AsBool());
    }
}

TEST_F(VideoTimelineTest, AnUnknownTypeIsReportedOnceAndChangesNothing) {
    PausedWith({{13.0, 40}});
    Lesson().ProcessVideoEvents(13.0);
    EXPECT_TRUE(state->ErrorHappened);
    Lesson().ProcessVideoEvents(14.0);
    EXPECT_THAT(TakeMessages(), ElementsAre("Video Event not handled...invalid type of: 40"));
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateChanges()"), 0U);
}

TEST_F(VideoTimelineTest, TheClipStartsEventsAreNotCarriedOutAgainByTheTicks) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    ASSERT_EQ(CountOf("kimGraphic.LoadFrameHandle(L02/G110)"), 1U);
    const size_t start = IndexOf("kbaBackdrop.UpdateScreen()");
    EXPECT_LT(IndexOf("kimGraphic.LoadFrameHandle(L02/G110)"), start);
    EXPECT_LT(IndexOf("kimOverlay(1).LoadFrameHandle(L02/OV20)"), start);
    RunFor(1000);
    EXPECT_EQ(CountOf("kimGraphic.LoadFrameHandle(L02/G110)"), 1U);
    EXPECT_EQ(CountOf("kimOverlay(1).LoadFrameHandle(L02/OV20)"), 1U);
    EXPECT_GE(recorder->CallsStartingWith("kscVideoScroll.ThumbPosition").size(), 9U);
}

// The tick that reaches OutTime carries out what is due up to it, stops the clip and ends it,
// all in one tick.
TEST_F(VideoTimelineTest, TheTickThatReachesTheClipsEndCarriesOutItsEventsThenEndsIt) {
    rows += "table VideoEvents\nrow VideoEventID=110 Name=\"last\" VideoClipID=1 EventTime=7.5 EventType=22 "
            "EventID=11\n";
    Open();
    ASSERT_TRUE(StartLesson(2));
    (void)TakeMediaCalls();
    ASSERT_TRUE(RunToClipEnd(20000));
    const Texts& calls = Calls();
    const size_t last = IndexOf("kscVideoScroll.ThumbPosition = 2000");
    ASSERT_LT(last, calls.size());
    const size_t event = IndexOf("kimGraphic.LoadFrameHandle(L02/G110)", last);
    const size_t ended = IndexOf("kimButton(3).Visible = True", last);
    EXPECT_LT(event, ended);
    EXPECT_LT(ended, calls.size());
    // No tick after the last.
    EXPECT_EQ(IndexOf("tmrVideoTimer.Enabled = True", last), calls.size());
    const Texts media = TakeMediaCalls();
    EXPECT_EQ(std::count(media.begin(), media.end(), "graph1.Stop()"), 1);
}

TEST_F(VideoTimelineTest, APositionThatCannotBeReadFiresNothingAndEndsNothing) {
    Open();
    ASSERT_TRUE(StartLesson(2));
    RunFor(150);
    recorder->Clear();
    (void)TakeMessages();
    media.FailCalls("CurrentPosition");
    RunFor(100);
    // The read fails, and the bar refuses -100.
    EXPECT_THAT(TakeMessages(), ElementsAre("ErrorHappened", "ErrorHappened"));
    EXPECT_EQ(CountOf("kscVideoScroll.ThumbPosition = -100"), 1U);
    EXPECT_TRUE(state->Playing);
    EXPECT_TRUE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
    // A stale read changes nothing either.
    media.StalePositionReads(2);
    RunFor(200);
    EXPECT_THAT(TakeMessages(), IsEmpty());

    // With the state unreadable too, the timer stays off until the user acts.
    media.FailCalls("CurrentPosition");
    media.FailCalls("GetState");
    RunFor(100);
    EXPECT_FALSE(Control("tmrVideoTimer").Get("Enabled")->AsBool());
    recorder->Clear();
    RunFor(1000);
    EXPECT_THAT(recorder->CallsStartingWith("kscVideoScroll.ThumbPosition"), IsEmpty());
    EXPECT_FALSE(state->RCWaiting);
}

// A message box raised inside a tick shows while the timer is off, so no second tick starts.
TEST_F(VideoTimelineTest, NoTickStartsWhileATicksMessageIsUp) {
    rows += "table VideoEvents\nrow VideoEventID=111 Name=\"odd\" VideoClipID=1 EventTime=0.5 EventType=40 "
            "EventID=0\n";
    Open();
    bool timerWhileShown = true;
    session->MessageBoxes().Answer(
        {false, [&] { timerWhileShown = Control("tmrVideoTimer").Get("Enabled")->AsBool(); }});
    ASSERT_TRUE(StartLesson(2));
    RunFor(1000);
    EXPECT_THAT(TakeMessages(), ElementsAre("Video Event not handled...invalid type of: 40"));
    EXPECT_FALSE(timerWhileShown);
    EXPECT_TRUE(state->Playing);
}

} // namespace
} // namespace lessontest
