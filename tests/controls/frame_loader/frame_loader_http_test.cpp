// The frame loader's download of a picture over HTTP with the real fetcher: a loopback server
// sends a PNG with its Content-Length in two pieces, and a missing page ends with the failure
// notice.

#include "controls/frame_loader/frame_loader.h"
#include "platform/base/global_memory.h"
#include "platform/com/module.h"
#include "platform/user/message_loop.h"
#include "tests/controls/frame_loader/notice_recorder.h"
#include "tests/support/codec/picture_writers.h"
#include "tests/support/net/loopback_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace controls {
namespace {

using loader_test::NoticeRecorder;
using loader_test::RecordedNotice;

// The loader's callbacks come through the message loop, so a test has to dispatch messages while
// it waits. Returns false when the condition is still unmet after ten seconds, which turns a hang
// into a failed assertion.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        user::DispatchPendingMessages();
        // Checked again right after dispatching, so a condition just met neither waits for another
        // message nor loses to the deadline.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        user::WaitMessage(50);
    }
    return true;
}

class FrameLoaderHttpTest : public ::testing::Test {
protected:
    // Runs before a request is made, since the variables are read from the process environment.
    // Both spellings are removed because either may be honoured.
    void SetUp() override {
        // Loopback only: no request may go through a proxy.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        ASSERT_TRUE(server.Listening());
    }
    // A failed assertion leaves a test before its own ReleaseSlow, so the held response is let go
    // here before the server is destroyed.
    void TearDown() override { server.ReleaseSlow(); }

    // Starts a progressive load of the URL into frame 2.
    void Start(const std::string& url) {
        // The id is read before the loader is moved into LoadFrameSource, which takes ownership.
        // An ASSERT in this helper leaves the helper, not the calling test.
        base::Result<std::unique_ptr<FrameLoader>> made =
            FrameLoader::InitFrameLoader(owner.Get(), 2, LoadKind::Frame);
        ASSERT_TRUE(made.Ok());
        loadId = (*made)->LoadId();
        base::Result<LoadStart> start =
            FrameLoader::LoadFrameSource(std::move(*made), url, Decoding::Progressive);
        ASSERT_TRUE(start.Ok()) << std::hex << start.Error();
        EXPECT_FALSE(start->ended) << "a download ends later, from the message loop";
    }
    // The loader holds a reference to its owner while it lives. A count of 1 means that just the
    // fixture's own pointer is left and the load is over.
    bool Ended() { return owner->References() == 1; }

    net::LoopbackHttpServer server;
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    uint32_t loadId = 0;
};

TEST_F(FrameLoaderHttpTest, APictureArrivesInChunksWithRunningTotalsAndEndsDecoded) {
    std::vector<uint8_t> png = codec::fixtures::WritePng(codec::fixtures::Gradient24(40, 30));
    ASSERT_GT(png.size(), 100u);
    const size_t firstPiece = 64; // the signature and the header, not the picture data
    net::LoopbackHttpServer::Route route;
    route.kind = net::LoopbackHttpServer::Kind::Slow;
    route.pieces = {std::string(png.begin(), png.begin() + firstPiece),
                    std::string(png.begin() + firstPiece, png.end())};
    server.AddRoute("/picture.png", route);

    Start(server.Url("/picture.png"));
    // The first piece alone gives a running notice; then the rest is let through.
    ASSERT_TRUE(PumpUntil([&] { return !owner->notices.empty() || Ended(); }));
    // Stops here if the load is already over, because the checks below rely on a notice sent while
    // the second piece was still held back.
    ASSERT_FALSE(Ended()) << "the first piece cannot complete the picture";
    EXPECT_EQ(owner->notices[0].total, firstPiece);
    server.ReleaseSlow();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << "the load never ended";

    ASSERT_GE(owner->notices.size(), 2u);
    uint32_t total = 0;
    // Leaves out the last notice, which has its own checks. The first one must show 0 + 64, and
    // later ones add their chunk to the total before them.
    for (size_t index = 0; index + 1 < owner->notices.size(); ++index) {
        const RecordedNotice& notice = owner->notices[index];
        SCOPED_TRACE("notice " + std::to_string(index));
        EXPECT_EQ(notice.loadId, loadId);
        EXPECT_EQ(notice.frameIndex, 2);
        EXPECT_EQ(notice.done, 0u);
        EXPECT_EQ(notice.result, base::S_OK);
        EXPECT_FALSE(notice.hadData);
        EXPECT_GT(notice.chunk, 0u);
        EXPECT_EQ(notice.total, total + notice.chunk) << "running total";
        total = notice.total;
    }
    const RecordedNotice& last = owner->notices.back();
    EXPECT_EQ(last.loadId, loadId);
    EXPECT_EQ(last.done, 1u);
    EXPECT_EQ(last.result, base::S_OK);
    EXPECT_TRUE(last.hadData);
    EXPECT_EQ(last.total, png.size());
    EXPECT_EQ(last.total, total + last.chunk);

    std::vector<uint8_t> frame = owner->LastBlockBytes();
    // The block starts with a 40-byte BITMAPINFOHEADER: width at offset 4, height at 8, bit count
    // at 14. The fields are copied out because a byte vector promises no alignment for them.
    ASSERT_GE(frame.size(), 40u);
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    std::memcpy(&width, frame.data() + 4, 4);
    std::memcpy(&height, frame.data() + 8, 4);
    std::memcpy(&bitCount, frame.data() + 14, 2);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(bitCount, 24);
    // Rows of 120 bytes, already a multiple of 4.
    EXPECT_EQ(frame.size(), 40u + 120u * 30u);
    // One request must serve both pieces; a second would mean the picture was fetched again.
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(FrameLoaderHttpTest, AMissingPageEndsWithTheFailureNotice) {
    Start(server.Url("/absent.png"));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << "the load never ended";
    ASSERT_FALSE(owner->notices.empty());
    // A failed transfer is told by its result, with done left at 0, so an owner that waits for
    // done alone would miss the end of this load.
    const RecordedNotice& last = owner->notices.back();
    EXPECT_EQ(last.loadId, loadId);
    EXPECT_EQ(last.result, kLoadAsyncFailed);
    EXPECT_EQ(last.done, 0u);
    EXPECT_FALSE(last.hadData);
    EXPECT_TRUE(owner->blocks.empty()) << "no bytes of the error page are handed over";
}

} // namespace
} // namespace controls
