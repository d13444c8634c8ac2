// The GStreamer graph on clips the test makes: a second of red, a second of green, a second of
// blue (with a tone), so the picture tells where playback is. Every wait polls with a deadline.

#include "platform/base/clock.h"
#include "platform/media/gst_filter_graph.h"
#include "platform/media/media_errors.h"
#include "platform/user/message_loop.h"
#include "support/db/fixture_database.h"
#include "tests/support/media/clip_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace mediatest {
namespace {

// Plays generated clips through the GStreamer graph in real time and checks its error codes,
// states, positions, stop times, seeks, sound and missing decoders. A test writes a clip into its
// own scratch folder, renders it once per graph, then runs, seeks or stops the graph while WaitFor
// keeps the interface thread's queue moving. Progress is judged from the reported position and
// from the colour at the centre of the last frame.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
// This only bounds a wait that would otherwise hang; a wait ends as soon as its condition holds,
// so a generous value does not slow passing tests.
constexpr uint64_t kDeadlineMs = 20000;

// Runs the interface thread's queue until the condition holds or the deadline passes.
bool WaitFor(const std::function<bool()>& condition, uint64_t deadlineMs = kDeadlineMs) {
    base::SystemClock clock;
    const uint64_t end = clock.MonotonicMs() + deadlineMs;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // dispatching anything.
    while (!condition()) {
        if (clock.MonotonicMs() > end)
            return false;
        // Work posted to this thread runs only when it is dispatched here; the short wait keeps
        // the loop from spinning.
        user::DispatchPendingMessages();
        user::WaitMessage(10);
    }
    return true;
}

class GstGraphTest : public ::testing::Test {
protected:
    std::string Clip(const ClipSpec& spec, const std::string& name) {
        std::string path = folder.File(name);
        // A failed write is recorded but the path is still returned, so the test goes on and its
        // RenderFile is likely to fail as well.
        EXPECT_TRUE(WriteClip(path, spec).Ok()) << name;
        return path;
    }
    std::string ColourClip(bool withSound = true) {
        ClipSpec spec;
        spec.colours = {kRed, kGreen, kBlue};
        spec.withSound = withSound;
        // The two variants get different names so that one test can hold both in the same folder.
        return Clip(spec, withSound ? "colours.avi" : "silent.avi");
    }
    std::shared_ptr<media::GstFilterGraph> Graph() {
        auto graph = media::GstFilterGraph::Create(20000);
        EXPECT_TRUE(graph.Ok());
        return graph.Ok() ? *graph : nullptr;
    }
    static double Position(media::FilterGraph& graph) {
        base::Result<double> position = graph.CurrentPosition();
        EXPECT_TRUE(position.Ok());
        // -1 meets none of the conditions the tests wait for, so a failed read cannot end a wait
        // early.
        return position.Ok() ? *position : -1;
    }
    static uint32_t CentrePixel(media::GstFilterGraph& graph) {
        const media::VideoFrame& frame = graph.LastFrame();
        // The value for a missing frame has white in its colour bits, far from the clip's red,
        // green and blue, so it does not pass for a picture.
        return frame.Empty() ? 0xFFFFFFFF : frame.Pixel(frame.width / 2, frame.height / 2);
    }

    dbfixture::ScratchFolder folder;
};

TEST_F(GstGraphTest, RenderFileKnowsTheSizeAndDurationAndFailsWithItsOwnCodes) {
    std::string clip = ColourClip();
    auto graph = Graph();
    ASSERT_TRUE(graph->RenderFile(clip).Ok()) << graph->RenderError();
    EXPECT_EQ(*graph->VideoWidth(), 64);
    EXPECT_EQ(*graph->VideoHeight(), 48);
    EXPECT_NEAR(*graph->Duration(), 3.0, 0.05);
    // Until a stop time is set, it is the end of the file.
    EXPECT_DOUBLE_EQ(*graph->StopTime(), *graph->Duration());
    EXPECT_EQ(*graph->GetState(0), media::GraphState::Stopped);
    EXPECT_FALSE(*graph->Visible());
    EXPECT_EQ(graph->RenderFile(clip).Error(), base::E_UNEXPECTED) << "one file per graph";

    // The file exists and has a video's extension, so the failure has to come from its content and
    // not from a missing path.
    FILE* text = std::fopen(folder.File("notes.avi").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fputs("not a video at all, just some words\n", text);
    std::fclose(text);
    struct Case {
        const char* name;
        std::string path;
        base::Code code;
    };
    const Case cases[] = {
        {"missing file", folder.File("nowhere.avi"), media::kFileNotFound},
        {"not a media file", folder.File("notes.avi"), media::kCannotRender},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row takes a new graph, since a graph renders one file.
        auto failing = Graph();
        EXPECT_EQ(failing->RenderFile(row.path).Error(), row.code);
        EXPECT_FALSE(failing->RenderError().empty());
        // A graph whose render failed can still be called; it answers as one that has no file.
        EXPECT_EQ(failing->Run().Error(), media::kNoFileRendered);
        EXPECT_EQ(failing->CurrentPosition().Error(), media::kNoFileRendered);
    }
}

TEST_F(GstGraphTest, RunAdvancesStopKeepsThePositionAndRunResumesThere) {
    auto graph = Graph();
    ASSERT_TRUE(graph->RenderFile(ColourClip()).Ok()) << graph->RenderError();
    EXPECT_TRUE(NearColour(CentrePixel(*graph), kRed)) << "the first frame is shown at once";
    ASSERT_TRUE(graph->Run().Ok());
    EXPECT_EQ(*graph->GetState(0), media::GraphState::Running) << "the state asked for, at once";
    EXPECT_TRUE(*graph->Visible()) << "auto-show";
    ASSERT_TRUE(WaitFor([&] { return Position(*graph) >= 0.5; }));

    ASSERT_TRUE(graph->Stop().Ok());
    EXPECT_EQ(*graph->GetState(0), media::GraphState::Stopped);
    const double stoppedAt = Position(*graph);
    EXPECT_GE(stoppedAt, 0.5);
    // The upper bound leaves room for a slow machine, yet still catches a Stop that jumps to the
    // end of the 3 second clip.
    EXPECT_LT(stoppedAt, 2.0);
    // The position stays put however long the graph stays stopped.
    base::SystemClock clock;
    // If the position kept running, it would drift by about 0.3 seconds, six times the tolerance
    // checked below.
    const uint64_t until = clock.MonotonicMs() + 300;
    while (clock.MonotonicMs() < until) {
        user::DispatchPendingMessages();
        user::WaitMessage(10);
    }
    EXPECT_NEAR(Position(*graph), stoppedAt, 0.05);

    ASSERT_TRUE(graph->Run().Ok());
    ASSERT_TRUE(WaitFor([&] { return Position(*graph) > stoppedAt + 0.3; }));
    EXPECT_LT(Position(*graph), 3.0) << "it resumed, it did not start over or jump";
}

TEST_F(GstGraphTest, AtTheStopTimeThePositionReadsExactlyTheStopTimeAndHolds) {
    struct Case {
        const char* name;
        double stopTime;
    };
    // 10 s lies past the end of the 3 s file: the end of the stream counts as the stop time.
    const Case cases[] = {{"stop inside the file", 1.5}, {"stop past the file's end", 10.0}};
    const std::string clip = ColourClip();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto graph = Graph();
        ASSERT_TRUE(graph->RenderFile(clip).Ok()) << graph->RenderError();
        ASSERT_TRUE(graph->PutStopTime(row.stopTime).Ok());
        EXPECT_DOUBLE_EQ(*graph->StopTime(), row.stopTime);
        ASSERT_TRUE(graph->Run().Ok());
        double highest = 0;
        // The comparison is exact on purpose: a graph that ran past the stop time without ever
        // reporting it would wait until the deadline and fail. With a stop time of 10, the reads
        // climb to about 3 and then go straight to 10 when the stream ends. The highest read is
        // kept to catch an overshoot on the way.
        ASSERT_TRUE(WaitFor([&] {
            const double position = Position(*graph);
            highest = std::max(highest, position);
            return position == row.stopTime;
        }));
        EXPECT_LE(highest, row.stopTime) << "never past the stop time";
        EXPECT_EQ(*graph->GetState(0), media::GraphState::Running) << "running until Stop";
        // Further dispatching must not move the position once it has reached the stop time.
        for (int read = 0; read < 5; ++read) {
            user::DispatchPendingMessages();
            EXPECT_EQ(Position(*graph), row.stopTime);
        }
    }
}

TEST_F(GstGraphTest, ASeekWhilePausedOrStoppedShowsTheFrameAndKeepsTheStopTime) {
    auto graph = Graph();
    ASSERT_TRUE(graph->RenderFile(ColourClip()).Ok()) << graph->RenderError();
    ASSERT_TRUE(graph->PutStopTime(2.5).Ok());
    ASSERT_TRUE(graph->Pause().Ok());
    // 1.5 is the middle of the green second, well away from both colour changes. The position is
    // checked at once, while the picture is waited for because the new frame may arrive later.
    ASSERT_TRUE(graph->PutCurrentPosition(1.5).Ok());
    EXPECT_DOUBLE_EQ(Position(*graph), 1.5) << "the seek's time at once";
    EXPECT_TRUE(WaitFor([&] { return NearColour(CentrePixel(*graph), kGreen); }));
    EXPECT_DOUBLE_EQ(*graph->StopTime(), 2.5);

    ASSERT_TRUE(graph->Stop().Ok());
    // The same seek from Stopped: 2.2 lies in the blue second and before the stop time of 2.5,
    // leaving 0.3 seconds to play.
    ASSERT_TRUE(graph->PutCurrentPosition(2.2).Ok());
    EXPECT_TRUE(WaitFor([&] { return NearColour(CentrePixel(*graph), kBlue); }));
    EXPECT_DOUBLE_EQ(Position(*graph), 2.2);

    ASSERT_TRUE(graph->Run().Ok());
    // Had the seek reset the stop time, playback would run on to the end of the file at about 3
    // and settle there.
    ASSERT_TRUE(WaitFor([&] { return Position(*graph) == 2.5; })) << "the seek kept the stop time";
}

TEST_F(GstGraphTest, TwoGraphsPlaySideBySide) {
    const std::string clip = ColourClip();
    auto first = Graph();
    auto second = Graph();
    ASSERT_TRUE(first->RenderFile(clip).Ok());
    ASSERT_TRUE(second->RenderFile(clip).Ok());
    // The graphs start two seconds apart, so a position or frame shared between them would show.
    // The first has one second left, and waiting for 2.3 stays short of its end.
    ASSERT_TRUE(first->PutCurrentPosition(2.0).Ok());
    ASSERT_TRUE(first->Run().Ok());
    ASSERT_TRUE(second->Run().Ok());
    EXPECT_TRUE(WaitFor([&] { return Position(*first) > 2.3 && Position(*second) > 0.3; }));
    EXPECT_TRUE(WaitFor([&] { return NearColour(CentrePixel(*first), kBlue); }));
    // Pausing one graph must leave the other's state alone.
    ASSERT_TRUE(first->Pause().Ok());
    EXPECT_EQ(*first->GetState(0), media::GraphState::Paused);
    EXPECT_EQ(*second->GetState(0), media::GraphState::Running);
}

// This machine has no sound device: the sound goes to a silent sink that keeps the clock's pace,
// so a file with sound plays at its normal speed, and a sound file without video plays as well.
TEST_F(GstGraphTest, SoundPlaysWithoutASoundDeviceAndAFileWithoutVideoHasNoWindow) {
    ClipSpec sound;
    // Only a sound length is given and no colours, so the clip has no video stream.
    sound.soundSeconds = 1.0;
    auto graph = Graph();
    ASSERT_TRUE(graph->RenderFile(Clip(sound, "tone.wav")).Ok()) << graph->RenderError();
    EXPECT_EQ(graph->VideoWidth().Error(), base::E_NOINTERFACE);
    EXPECT_EQ(graph->PutVisible(false).Error(), base::E_NOINTERFACE);
    EXPECT_TRUE(graph->PutVolume(-2000).Ok());
    EXPECT_EQ(*graph->Volume(), -2000);
    // Zero is full volume and the top of the range, so 1 is refused; balance is accepted at 10000
    // and refused one step beyond the other end.
    EXPECT_EQ(graph->PutVolume(1).Error(), base::E_INVALIDARG);
    EXPECT_TRUE(graph->PutBalance(10000).Ok());
    EXPECT_EQ(graph->PutBalance(-10001).Error(), base::E_INVALIDARG);

    base::SystemClock clock;
    const uint64_t started = clock.MonotonicMs();
    ASSERT_TRUE(graph->Run().Ok());
    ASSERT_TRUE(WaitFor([&] { return Position(*graph) == 1.0; }));
    // A sink that took samples as fast as they came would finish the one second tone far sooner.
    // The bound is 900 and not 1000 to leave some slack in timing.
    EXPECT_GE(clock.MonotonicMs() - started, 900u) << "the silent sink keeps the clock's pace";

    auto silent = Graph();
    ASSERT_TRUE(silent->RenderFile(ColourClip(false)).Ok()) << "a file without sound opens";
    EXPECT_EQ(silent->PutVolume(0).Error(), base::E_NOINTERFACE) << "nothing to set the volume of";
}

TEST_F(GstGraphTest, AMissingDecoderIsNamedAndThePlayableStreamsStillPlay) {
    const std::string withSound = ColourClip(true);
    const std::string videoOnly = ColourClip(false);
    // The switch names no graph, so it affects the graphs created after it. Both clips are written
    // beforehand, while the decoders are still available.
    SetJpegDecodersAvailable(false);
    {
        auto graph = Graph();
        // The only stream cannot be decoded, so nothing is left to play and the render fails as a
        // whole.
        EXPECT_EQ(graph->RenderFile(videoOnly).Error(), media::kMissingPlugin);
        ASSERT_FALSE(graph->MissingPlugins().empty());
        EXPECT_NE(graph->MissingPlugins().front().description.find("JPEG"), std::string::npos)
            << graph->MissingPlugins().front().description;
        EXPECT_EQ(graph->MissingPlugins().front().debianPackage, "gstreamer1.0-plugins-good");
        EXPECT_FALSE(graph->RenderError().empty());

        auto partial = Graph();
        // One playable stream is enough for success. The missing decoder is still listed, and the
        // video calls answer as for a file without video.
        ASSERT_TRUE(partial->RenderFile(withSound).Ok()) << "the sound still plays";
        EXPECT_FALSE(partial->MissingPlugins().empty());
        EXPECT_EQ(partial->VideoWidth().Error(), base::E_NOINTERFACE);
        ASSERT_TRUE(partial->Run().Ok());
        EXPECT_TRUE(WaitFor([&] { return Position(*partial) > 0.3; }));
    }
    // The graphs above are released at the end of their block, before the decoders are made
    // available again for later tests.
    SetJpegDecodersAvailable(true);
}

} // namespace
} // namespace mediatest
