// The scripted fake keeps the real graph's contract on the fake clock, so the screens' tests
// that stand on it see what the program will.
#include "platform/base/clock.h"
#include "platform/media/media_errors.h"
#include "tests/support/media/fake_graph.h"

#include <gtest/gtest.h>

namespace mediatest {
namespace {

// Drives the scripted graph by advancing a fake clock by hand, so positions compare exactly and no
// test really waits. The graphs come from one factory over one FakeMedia, which holds the files,
// the scripted failures and the call log they share. A test opens a file, sets a position or stop
// time, runs, advances the clock and reads the position back.
class FakeGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        media.AddFile("D:\\VIDEOS\\LONG.AVI", FakeMediaFile{});
        FakeMediaFile shortFile;
        shortFile.duration = 5.0;
        media.AddFile("D:\\VIDEOS\\SHORT.AVI", shortFile);
        FakeMediaFile sound;
        // A size of zero makes this a file without video, whose window calls answer E_NOINTERFACE.
        sound.videoWidth = 0;
        sound.videoHeight = 0;
        media.AddFile("D:\\AUDIOS\\MUSIC.WAV", sound);
    }
    std::shared_ptr<media::FilterGraph> Open(const std::string& path) {
        auto graph = factory.CreateGraph();
        EXPECT_TRUE(graph.Ok());
        EXPECT_TRUE((*graph)->RenderFile(path).Ok());
        return *graph;
    }

    // Members are built in this order: the clock must exist before it is installed, and the media
    // before the factory that refers to it.
    base::FakeClock clock{1000};
    base::ScopedClock scopedClock{clock};
    FakeMedia media;
    FakeGraphFactory factory{media};
};

TEST_F(FakeGraphTest, ThePositionAdvancesWithTheClockAndHoldsAtTheStopTime) {
    auto graph = Open("D:\\VIDEOS\\LONG.AVI");
    ASSERT_TRUE(graph->PutCurrentPosition(10).Ok());
    ASSERT_TRUE(graph->PutStopTime(12.5).Ok());
    ASSERT_TRUE(graph->Run().Ok());
    EXPECT_EQ(*graph->GetState(0), media::GraphState::Running);
    clock.Advance(1500);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 11.5);
    ASSERT_TRUE(graph->Stop().Ok());
    clock.Advance(5000);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 11.5) << "Stop keeps the position";
    ASSERT_TRUE(graph->Run().Ok());
    // Five more seconds from 11.5 would give 16.5, but the position is held at 12.5. The state
    // stays Running because only the caller stops a graph.
    clock.Advance(5000);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 12.5);
    EXPECT_EQ(*graph->GetState(0), media::GraphState::Running);
    ASSERT_TRUE(graph->PutCurrentPosition(11).Ok());
    EXPECT_DOUBLE_EQ(*graph->StopTime(), 12.5) << "a seek keeps the stop time";
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 11.0);
}

TEST_F(FakeGraphTest, AFileShorterThanItsClipEndsAtTheStopTime) {
    auto graph = Open("D:\\VIDEOS\\SHORT.AVI");
    ASSERT_TRUE(graph->PutStopTime(8).Ok());
    ASSERT_TRUE(graph->Run().Ok());
    clock.Advance(4900);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 4.9);
    // 4.9 + 0.2 passes the file's 5 seconds, and the position goes straight to the stop time of 8.
    // Code that waits for the stop time therefore finishes even on a short file.
    clock.Advance(200);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 8.0);
}

TEST_F(FakeGraphTest, ScriptedFailuresStaleReadsAndTheCallLog) {
    auto graph = Open("D:\\VIDEOS\\LONG.AVI");
    ASSERT_TRUE(graph->Run().Ok());
    clock.Advance(1000);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 1.0);
    clock.Advance(1000);
    // The clock already stands at 2.0, so the stale read repeats the previous answer, 1.0. The
    // count covers one read, and the next is current again.
    media.StalePositionReads(1);
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 1.0) << "stale";
    EXPECT_DOUBLE_EQ(*graph->CurrentPosition(), 2.0);
    // One scripted failure is used up by one call.
    media.FailCalls("CurrentPosition");
    EXPECT_FALSE(graph->CurrentPosition().Ok());
    EXPECT_TRUE(graph->CurrentPosition().Ok());

    auto sound = Open("D:\\AUDIOS\\MUSIC.WAV");
    EXPECT_EQ(sound->PutVisible(false).Error(), base::E_NOINTERFACE);
    auto missing = factory.CreateGraph();
    EXPECT_EQ((*missing)->RenderFile("D:\\VIDEOS\\NONE.AVI").Error(), media::kFileNotFound);
    // This drops the only reference to the third graph, which logs its release; the first two are
    // still held, hence two alive below.
    missing->reset();
    const std::vector<std::string> tail(media.Log().end() - 4, media.Log().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"graph2.RenderFile(D:\\AUDIOS\\MUSIC.WAV)",
                                              "graph2.PutVisible(false)",
                                              "graph3.RenderFile(D:\\VIDEOS\\NONE.AVI)", "graph3 released"}))
        << media.DescribeLog();
    EXPECT_EQ(media.GraphsAlive(), 2);
}

} // namespace
} // namespace mediatest
