// The frame machinery on the image control: FrameFile loads with ReadyState, AsyncProgress and
// the balanced 769/770 accounting, stale notices, and animation stepping on a fake timer.

#include "tests/controls/child_frame/fake_timer_service.h"
#include "tests/controls/image_control/image_fixture.h"
#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"

#include "imaging/kavro_error.h"
#include "platform/net/url_fetcher.h"
#include "tests/support/net/fake_url_fetcher.h"

#include <filesystem>
#include <fstream>

namespace image_test {
namespace {

using controls::kImageCurrentFrame;
using controls::kImageMaxFrames;

// These tests load pictures into the image control's frames from files and from a fake fetcher,
// then step through the frames as an animation. A load is started by putting FrameFile for the
// current frame, and its course shows in two places: the events the host recorded and the calls
// the backdrop received. FrameSlotsTest supplies a temporary folder and counting helpers,
// DownloadSlotsTest adds downloads that move only when the test delivers them, and AnimationTest
// replaces the timer with one fired by hand. Both logs keep growing until they are cleared, so a
// test clears them just before the step whose counts it checks.
class FrameSlotsTest : public ImageTest {
public:
    void SetUp() override {
        ImageTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "kavroimage_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the pattern is a modifiable
        // string and is copied to folder only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The base fixture is torn down first, and the folder with its pictures goes last.
        ImageTest::TearDown();
        std::error_code error;
        // With the error_code overload a folder that can't be removed doesn't throw out of the
        // teardown.
        std::filesystem::remove_all(folder, error);
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::path path = folder / name;
        // Binary mode keeps the picture bytes unchanged. The stream flushes and closes as the
        // function returns, so the caller gets the path of a complete file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    int Count(uint32_t request) const { return static_cast<int>(CallsOf(request).size()); }
    // Takes the third argument of every AsyncProgress since the last clear, in firing order.
    // Notices without an error add their value too, so the size of the list is also the number of
    // notices.
    std::vector<int32_t> AsyncErrors() const {
        std::vector<int32_t> errors;
        for (const auto& event : host->Recorder().Events())
            if (event.name == "AsyncProgress")
                errors.push_back(event.arguments[2].AsI4());
        return errors;
    }

    std::filesystem::path folder;
};

TEST_F(FrameSlotsTest, ALocalFileLoadsIntoTheCurrentFrame) {
    AddImage();
    std::string path =
        WriteFile("picture.png", codec::fixtures::WritePng(codec::fixtures::Gradient24(12, 9)));
    // Adding the control leaves entries of its own in both logs. They are dropped here so that the
    // counts of 1 and 2 below belong to this load alone.
    host->Recorder().Clear();
    backdrop->ClearCalls();
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 0);
    ASSERT_EQ(Put(controls::kImageFrameFile, com::Variant::FromString(path)), base::S_OK);
    // Nothing is delivered or pumped between the put and this check: a local file is read and
    // decoded inside the put, so ReadyState goes from 0 to 2 before it returns.
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 12);
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
    EXPECT_EQ(Count(controls::TalkLoadBegin), 1);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    std::vector<std::string> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "ReadyStateChange");
    EXPECT_EQ(events.back(), "ReadyStateChange");
    // Two changes, one when the load begins and one when it ends. As they are also the first and
    // last events, everything else the load fires lies between them.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ReadyStateChange"), 2);
    EXPECT_EQ(Get(controls::kImageFrameFile).AsString(), path);
}

TEST_F(FrameSlotsTest, FailedLoadsEndOnceAndReadyStateComesBack) {
    AddImage();
    struct Row {
        const char* name;
        std::string path;
        base::HRESULT put;
    };
    // The two rows fail at different stages. The junk file exists, so the put succeeds and the
    // failure comes later as a notice; the missing file can't be opened, so the put itself returns
    // the error. The 769/770 pair must balance either way.
    const Row rows[] = {
        {"not a picture", WriteFile("junk.png", std::vector<uint8_t>(64, 0x5A)), base::S_OK},
        {"missing file", (folder / "missing.png").string(), base::Hr(0x800403E9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so a begin or end left over from the first row can't make up for
        // one missing in the second. The host's events are kept for the check after the loop.
        backdrop->ClearCalls();
        EXPECT_EQ(Put(controls::kImageFrameFile, com::Variant::FromString(row.path)), row.put);
        EXPECT_EQ(Count(controls::TalkLoadBegin), 1);
        EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
        EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
        EXPECT_EQ(image->PendingLoads(), 0);
    }
    // The decoding failure reached the control as AsyncProgress with the code's low bits.
    std::vector<int32_t> errors = AsyncErrors();
    // The events of both rows are still in the log, and the junk file was the first row, so the
    // front entry is its error.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), 0x03EA);
    // An empty path loads nothing and answers S_FALSE.
    com::Variant empty[] = {com::Variant::FromString("")};
    com::Variant result;
    backdrop->ClearCalls();
    EXPECT_EQ(dispatch->Invoke(controls::kImageFrameFile, com::InvokeKind::PropertyPut, empty, &result,
                               nullptr, nullptr),
              base::S_FALSE);
    // Not even the begin request was sent, so there is no end to balance.
    EXPECT_TRUE(backdrop->Calls().empty());
}

TEST_F(FrameSlotsTest, ANoticeOfAnotherLoadIsDroppedAndItsPictureFreed) {
    AddImage();
    controls::LoadNotice notice;
    // No load was started in this test, so no id can match.
    notice.loadId = 987654;
    notice.done = 1;
    notice.frameIndex = 40; // past the table
    notice.data = SolidFrame(4, 4, 0x00FF00);
    // The handle is kept aside because the control takes over the block in the notice. Its size is
    // asked for after the call to see whether the block still exists.
    base::HGLOBAL picture = notice.data;
    host->Recorder().Clear();
    // Dropping the notice still answers S_OK: a late notice is no error for its sender, but
    // whoever receives it must free the picture.
    EXPECT_EQ(image->CallControl(controls::TalkLoadProgress, controls::TalkData(&notice)), base::S_OK);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(base::GlobalSize(picture), 0u);
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);
}

class DownloadSlotsTest : public FrameSlotsTest {
public:
    void SetUp() override {
        FrameSlotsTest::SetUp();
        AddImage();
        // Two frames make 0 and 1 valid, so two loads can run side by side.
        ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(2)), base::S_OK);
        std::vector<uint8_t> png = codec::fixtures::WritePng(codec::fixtures::Gradient24(8, 6));
        fetcher.Serve("http://pictures.test/a.png",
                      net::FakeResponse::Body(
                          std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 7));
        // The same bytes as a.png, which is why both frames are expected to be 8 wide.
        fetcher.Serve("http://pictures.test/b.png",
                      net::FakeResponse::Body(
                          std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 41));
        host->Recorder().Clear();
        backdrop->ClearCalls();
    }
    // FrameFile acts on the current frame, so the frame is selected first. The put answers S_OK
    // while the download is still open; its outcome shows only after the fetcher delivers. A
    // failed ASSERT leaves just this helper, not the calling test.
    void Load(int16_t frame, const char* url) {
        ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(frame)), base::S_OK);
        ASSERT_EQ(Put(controls::kImageFrameFile, com::Variant::FromString(url)), base::S_OK);
    }
    int ReadyStateChanges() const {
        std::vector<std::string> events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), "ReadyStateChange"));
    }

    net::FakeUrlFetcher fetcher;
    // Declared after fetcher because it refers to it: members are built in order and destroyed in
    // reverse, so the reference stays valid for as long as it is held.
    net::ScopedUrlFetcher scopedFetcher{fetcher};
};

TEST_F(DownloadSlotsTest, OverlappingLoadsChangeReadyStateOnceEachWay) {
    Load(0, "http://pictures.test/a.png");
    Load(1, "http://pictures.test/b.png");
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 1);
    // ReadyState follows the number of pending loads, not each load. That number goes 0, 1, 2
    // here, and only the step from 0 to 1 fires a change; on the way back only the step from 1 to
    // 0 does, which gives 2 changes for two loads.
    EXPECT_EQ(ReadyStateChanges(), 1);
    EXPECT_EQ(Count(controls::TalkLoadBegin), 2);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 0);
    fetcher.DeliverAll();
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
    EXPECT_EQ(ReadyStateChanges(), 2);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 2);
    // Running totals, and the last notice of each load with done set.
    int32_t lastTotal = -1;
    int done = 0;
    for (const auto& event : host->Recorder().Events()) {
        if (event.name != "AsyncProgress")
            continue;
        // Each load counts its own bytes, so only frame 0's totals are compared with one another;
        // mixing in frame 1's would make the sequence fall. Starting from -1 lets a first total of
        // 0 pass, and equal totals are allowed.
        if (event.arguments[3].AsI2() == 0) {
            EXPECT_GE(event.arguments[1].AsI4(), lastTotal);
            lastTotal = event.arguments[1].AsI4();
        }
        // The done flag is counted over both frames: exactly one closing notice for each load.
        done += event.arguments[0].AsBool() ? 1 : 0;
    }
    EXPECT_EQ(done, 2);
    for (int16_t frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(frame)), base::S_OK);
        EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 8);
    }
}

TEST_F(DownloadSlotsTest, ADownloadThatEndsBeforeThePictureEndsWithADoneNotice) {
    std::vector<uint8_t> png = codec::fixtures::WritePng(codec::fixtures::Gradient24(8, 6));
    // Half the bytes are served as a whole response, so the download ends while the decoder is
    // still waiting for the rest.
    png.resize(png.size() / 2);
    fetcher.Serve(
        "http://pictures.test/cut.png",
        net::FakeResponse::Body(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 9));
    Load(0, "http://pictures.test/cut.png");
    fetcher.DeliverAll();
    const container::RecordedEvent* last = nullptr;
    for (const auto& event : host->Recorder().Events())
        if (event.name == "AsyncProgress")
            last = &event;
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->arguments[0].AsBool());
    // The same code the junk file gives: a cut picture counts as a decoding failure.
    EXPECT_EQ(last->arguments[2].AsI4(), 0x03EA);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    EXPECT_EQ(image->PendingLoads(), 0);
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
    // Whatever was decoded before the cut is not left in the frame.
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);
}

TEST_F(DownloadSlotsTest, AbortEndsEachLoadWithOneNotice) {
    Load(0, "http://pictures.test/a.png");
    // One delivery puts the load in the middle of its transfer. The events are cleared next, so
    // the list checked below holds only what the abort itself fires.
    ASSERT_TRUE(fetcher.DeliverNext());
    host->Recorder().Clear();
    ASSERT_EQ(Call(controls::kImageAbort, {}), base::S_OK);
    EXPECT_EQ(AsyncErrors(), (std::vector<int32_t>{0x03F5}));
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
    EXPECT_EQ(fetcher.RunningCount(), 0u);
    fetcher.DeliverAll();
    // The count is still 1 after everything left has been delivered: an aborted load can't end a
    // second time.
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
}

TEST_F(DownloadSlotsTest, AReplacedLoaderEndsAloneAndItsSuccessorFillsTheSlot) {
    Load(0, "http://pictures.test/a.png");
    Load(0, "http://pictures.test/b.png");
    EXPECT_EQ(Count(controls::TalkLoadBegin), 2);
    // The second put ends the first load at once, before anything is delivered, leaving begins at
    // 2, ends at 1 and one load pending. Delivery brings the second end.
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    EXPECT_EQ(image->PendingLoads(), 1);
    fetcher.DeliverAll();
    EXPECT_EQ(Count(controls::TalkLoadEnd), 2);
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 8);
    EXPECT_EQ(Get(controls::kImageReadyState).AsI4(), 2);
}

TEST_F(DownloadSlotsTest, ShrinkingMaxFramesAbortsTheLoadsOfTheFramesThatGo) {
    Load(1, "http://pictures.test/b.png");
    // With one frame left only index 0 is valid. The load of frame 1 ends inside this put, and the
    // current frame falls back from 1 to 0.
    ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(1)), base::S_OK);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    EXPECT_EQ(Get(kImageCurrentFrame).AsI2(), 0);
    fetcher.DeliverAll();
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    // This is frame 0, which was never loaded: the aborted picture didn't land in the frame that
    // stayed.
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);
}

class AnimationTest : public ImageTest {
public:
    void SetUp() override {
        ImageTest::SetUp();
        AddImage();
        // The fake timer is put in before any animation is enabled, so the first timer armed is
        // already one the tests can fire.
        image->SetAnimTimerService(timers);
        ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(6)), base::S_OK);
        for (int16_t frame = 0; frame < 6; ++frame) {
            ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(frame)), base::S_OK);
            // The picture goes into the current frame, so each frame is selected before it is
            // loaded. All are 10 by 10 and differ in colour only.
            ASSERT_EQ(LoadFrame(SolidFrame(10, 10, 0x000010u * uint32_t(frame + 1))), base::S_OK);
        }
        // The tests start on frame 0, outside the range 3 to 5, unless they choose another.
        ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(0)), base::S_OK);
        ASSERT_EQ(Put(controls::kImageAnimStartFrame, com::Variant::FromI2(3)), base::S_OK);
        ASSERT_EQ(Put(controls::kImageAnimEndFrame, com::Variant::FromI2(5)), base::S_OK);
    }
    // Fires the armed timer up to count times and notes the frame shown after each tick. It stops
    // early when no timer is left, so a list shorter than count means that the animation ended.
    std::vector<int16_t> Ticks(int count) {
        std::vector<int16_t> frames;
        for (int tick = 0; tick < count && timers.FireOnly(); ++tick)
            frames.push_back(image->CurrentFrame());
        return frames;
    }
    child_frame_test::FakeTimerService timers;
};

TEST_F(AnimationTest, ALoopingAnimationWrapsRound) {
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    // No rate was put, so 100 is the default delay. Looping isn't set either: it is the default.
    EXPECT_EQ(timers.delays, (std::vector<uint32_t>{100}));
    // From frame 0 the first tick lands on the end frame 5, not on 3. After that the range wraps:
    // 5 to 3, then 4, 5 and 3 again.
    EXPECT_EQ(Ticks(5), (std::vector<int16_t>{5, 3, 4, 5, 3}));
    EXPECT_TRUE(image->Animating());
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(false)), base::S_OK);
    EXPECT_TRUE(timers.armed.empty());
    EXPECT_EQ(timers.periods, 0);
}

TEST_F(AnimationTest, ANonLoopingAnimationStartsAtTheStartAndStopsAtTheEnd) {
    ASSERT_EQ(Put(controls::kImageAnimLoop, com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    // Without looping, enabling moves to the start frame at once, before any tick.
    EXPECT_EQ(image->CurrentFrame(), 3);
    // Five ticks are asked for and two happen: the tick that shows frame 5 also disarms the timer.
    EXPECT_EQ(Ticks(5), (std::vector<int16_t>{4, 5}));
    EXPECT_FALSE(image->Animating());
}

TEST_F(AnimationTest, BackwardsRangesStepDown) {
    ASSERT_EQ(Put(controls::kImageAnimStartFrame, com::Variant::FromI2(5)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageAnimEndFrame, com::Variant::FromI2(2)), base::S_OK);
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(4)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    // A start above the end counts down. From 4 it goes to 3 and 2, and the step after the end 2
    // wraps to the start 5.
    EXPECT_EQ(Ticks(5), (std::vector<int16_t>{3, 2, 5, 4, 3}));
}

TEST_F(AnimationTest, RatesAndRangesAreChecked) {
    EXPECT_EQ(Put(controls::kImageAnimRate, com::Variant::FromI4(-1)),
              base::InterfaceError(imaging::ErrIndexOutOfRange));
    // Six frames have the indexes 0 to 5, so 6 is the first one refused.
    EXPECT_EQ(Put(controls::kImageAnimStartFrame, com::Variant::FromI2(6)),
              base::InterfaceError(imaging::ErrInvalidFrame));
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageAnimRate, com::Variant::FromI4(50)), base::S_OK);
    // A new rate during a running animation replaces the timer: still one armed, now with a delay
    // of 50, not a second one beside the old.
    ASSERT_EQ(timers.armed.size(), 1u);
    EXPECT_EQ(timers.armed.begin()->second.delay, 50u);
}

TEST_F(AnimationTest, StepsWaitWhileTheBackdropHoldsUpdates) {
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(backdrop->SendUpdates(image.Get(), 0), base::S_OK);
    // The timer keeps firing while updates are held, hence two entries, but the frame stays at 0.
    EXPECT_EQ(Ticks(2), (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(backdrop->SendUpdates(image.Get(), 1), base::S_OK);
    // Held ticks are not made up for. One tick makes one step, the same first step from 0 to 5 as
    // in a plain loop.
    EXPECT_EQ(Ticks(1), (std::vector<int16_t>{5}));
}

TEST_F(AnimationTest, DesignModeNeverAnimatesAndLeavingTheSiteStops) {
    host->SetUserMode(false);
    // In design mode the put is accepted without an error, but no timer is armed.
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    EXPECT_TRUE(timers.armed.empty());
    host->SetUserMode(true);
    ASSERT_EQ(Put(controls::kImageAnimEnabled, com::Variant::FromBool(true)), base::S_OK);
    EXPECT_EQ(timers.armed.size(), 1u);
    // Removing the control while it animates must disarm the timer, or a later tick would reach a
    // control that has left its site.
    ASSERT_TRUE(host->Remove("image"));
    EXPECT_TRUE(timers.armed.empty());
    EXPECT_EQ(timers.periods, 0);
}

} // namespace
} // namespace image_test
