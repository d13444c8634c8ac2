// The load slots of a text control on a recording host: the order of ReadyStateChange,
// AsyncProgress, the installing and the backdrop's 769/770 for local files, missing files and
// failed installs; downloads that overlap, are replaced or aborted, each ending once; late notices
// of a replaced load; slots removed while loading; pictures decoded, CMYK JPEG included, and a
// JPEG in chunks from a loopback server.

#include "hypertext/loader/text_loads.h"

#include "imaging/frames/packed_dib.h"
#include "platform/user/message_loop.h"
#include "support/codec/picture_writers.h"
#include "support/net/fake_url_fetcher.h"
#include "support/net/loopback_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace hypertext {
namespace {

// Runs TextLoads against a host that writes down each callback as a string, so a test can compare
// the whole sequence of events. Notices of a running load go to the Owner object, which passes
// them to OnLoadNotice, and TextLoads answers by calling back into the host. Local files finish
// inside StartAsyncLoad; downloads move on when the fake fetcher delivers or, with the loopback
// server, when the message loop is pumped. Slots share one ready state and one count of pending
// loads, which the tests read along with the events.
class RecordingHost final : public TextLoadHost {
public:
    class Owner final : public com::Object<controls::IKavroTalk> {
    public:
        // Load progress alone is forwarded. Other requests, and notices that come once the host
        // has gone, are answered with S_OK and leave no trace.
        base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
            if (request != controls::TalkLoadProgress || !loads)
                return base::S_OK;
            return loads->OnLoadNotice(*controls::TalkRecord<controls::LoadNotice>(data));
        }
        // Borrowed, not owned. The owner is reference counted and may outlive the host, so the
        // host's destructor sets this back to null.
        TextLoads* loads = nullptr;
    };

    RecordingHost() { owner->loads = &loads; }
    ~RecordingHost() override { owner->loads = nullptr; }

    controls::IKavroTalk* LoadOwner() override { return owner.Get(); }
    void TellBackdrop(uint32_t request) override { events.push_back(std::to_string(request)); }
    void FireReadyStateChange() override {
        events.push_back("ReadyStateChange " + std::to_string(loads.ReadyState()));
    }
    // Writes done, total, error in hexadecimal and slot, so a finished load of 9 bytes in slot -2
    // reads "AsyncProgress 1 9 00000000 -2".
    void FireAsyncProgress(bool done, int32_t total, int32_t error, int16_t slot) override {
        char text[96];
        std::snprintf(text, sizeof text, "AsyncProgress %d %d %08X %d", done ? 1 : 0, total,
                      static_cast<uint32_t>(error), slot);
        events.push_back(text);
        // Called after the event is recorded and while the notice is still being handled, so a
        // test can call back into loads from here.
        if (onProgress)
            onProgress();
    }
    // Takes over the block and keeps it, so a test can look at what was delivered even when
    // installAnswer is a failure.
    base::HRESULT InstallLoad(int32_t slot, TextLoadKind kind, base::GlobalBlock data,
                              uint32_t total) override {
        events.push_back("Install " + std::to_string(slot) + " kind " +
                         std::to_string(static_cast<int>(kind)) + " " + std::to_string(total));
        installed.push_back(std::move(data));
        return installAnswer;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Declared before loads, so the owner exists when loads is built and is still there while
    // loads is destroyed.
    com::ComPtr<Owner> owner = com::MakeObject<Owner>();
    TextLoads loads{*this};
    std::vector<std::string> events;
    std::vector<base::GlobalBlock> installed;
    base::HRESULT installAnswer = base::S_OK;
    std::function<void()> onProgress;
};

class TextLoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("text_loads_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Four frame slots are numbered 0 to 3, which makes slot 4 the first one that
        // StartAsyncLoad refuses.
        host.loads.SetFrameSlotCount(4);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::path path = folder / name;
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a load opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder;
    RecordingHost host;
};

// Nothing is pumped or delivered here: every event must already be recorded when StartAsyncLoad
// returns.
TEST_F(TextLoadsTest, ALocalFileLoadsWholeInsideTheStart) {
    std::string path = Write("text.rtf", {'{', '\\', 'r', 't', 'f', '1', ' ', 'x', '}'});
    EXPECT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Rtf, path), base::S_OK);
    // The order matters: loading is announced before 769, the install falls between 769 and 770,
    // and completion comes last. The 9 is the file's length in bytes and the -2 is the document
    // slot.
    const std::vector<std::string> expected = {"ReadyStateChange 1",  "769", "AsyncProgress 1 9 00000000 -2",
                                               "Install -2 kind 1 9", "770", "ReadyStateChange 2"};
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(host.loads.Pending(), 0);
    EXPECT_FALSE(host.loads.Loading(kDocumentSlot));
}

TEST_F(TextLoadsTest, AMissingFileOrAFailedInstallStillEndsTheLoad) {
    EXPECT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Rtf, (folder / "none.rtf").string()),
              controls::kLoadFileNotFound);
    // With no data there is neither progress nor an install, yet 769 still gets its 770 and the
    // ready state still returns to 2.
    std::vector<std::string> expected = {"ReadyStateChange 1", "769", "770", "ReadyStateChange 2"};
    EXPECT_EQ(host.events, expected);

    host.events.clear();
    host.installAnswer = base::Hr(0x80040FA4); // the control's RTF parse error
    std::string path = Write("bad.rtf", {'n', 'o', 't'});
    // The answer of InstallLoad becomes the result of the start. Progress still reports success,
    // because reading the file's 3 bytes worked; only the install failed.
    EXPECT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Rtf, path), base::Hr(0x80040FA4));
    expected = {"ReadyStateChange 1",  "769", "AsyncProgress 1 3 00000000 -2",
                "Install -2 kind 1 3", "770", "ReadyStateChange 2"};
    EXPECT_EQ(host.events, expected);
    // An empty path is no error and gives S_FALSE, whereas a slot beyond the count is an invalid
    // argument.
    EXPECT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Rtf, ""), base::S_FALSE);
    EXPECT_EQ(host.loads.StartAsyncLoad(4, TextLoadKind::Image, path), base::E_INVALIDARG);
}

class DownloadTest : public TextLoadsTest {
protected:
    void Serve(const std::string& url, const std::string& body, size_t chunk = 0) {
        fetcher.Serve(url, net::FakeResponse::Body(body, chunk));
    }
    net::FakeUrlFetcher fetcher;
    // Declared after the fetcher, so it is destroyed first and the fetcher outlives its time as
    // the installed one.
    net::ScopedUrlFetcher scoped{fetcher};
};

TEST_F(DownloadTest, OverlappingLoadsChangeReadyStateOnceEachWayAndEndOnceEach) {
    Serve("http://texts.test/a.bnd", "bundle bytes", 4);
    Serve("http://texts.test/b.txt", "plain");
    ASSERT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Bundle, "http://texts.test/a.bnd"),
              base::S_OK);
    ASSERT_EQ(host.loads.StartAsyncLoad(2, TextLoadKind::PlainText, "http://texts.test/b.txt"), base::S_OK);
    // The fake fetcher has delivered nothing yet, so both loads are still open.
    EXPECT_EQ(host.loads.ReadyState(), kReadyStateLoading);
    EXPECT_EQ(host.loads.Pending(), 2);
    fetcher.DeliverAll();
    // The pending count goes 0, 1, 2, 1, 0, but the ready state changes only on leaving zero and
    // on coming back to it. The 769 and 770 pairs are counted per load instead, hence two of each.
    EXPECT_EQ(host.Count("ReadyStateChange 1"), 1);
    EXPECT_EQ(host.Count("ReadyStateChange 2"), 1);
    EXPECT_EQ(host.events.back(), "ReadyStateChange 2");
    EXPECT_EQ(host.Count("769"), 2);
    EXPECT_EQ(host.Count("770"), 2);
    // The body's 12 bytes came in pieces of 4, yet there is one install with the full total.
    EXPECT_EQ(host.Count("Install -2 kind 4 12"), 1);
    EXPECT_EQ(host.Count("Install 2 kind 3 5"), 1);
    // Documents arrive undecoded.
    ASSERT_EQ(host.installed.size(), 2u);
    EXPECT_EQ(base::GlobalSize(host.installed[0].Get()), 12u);
}

TEST_F(DownloadTest, AReplacedLoadEndsOnceAndItsLateNoticesTouchNothing) {
    Serve("http://texts.test/first.png", "first");
    Serve("http://texts.test/second.png", "second");
    ASSERT_EQ(host.loads.StartAsyncLoad(3, TextLoadKind::Image, "http://texts.test/first.png"), base::S_OK);
    // Starting on a busy slot aborts the load it holds, and that load's end is reported before
    // this call returns.
    ASSERT_EQ(host.loads.StartAsyncLoad(3, TextLoadKind::Image, "http://texts.test/second.png"), base::S_OK);
    // The first load's abort notice ended it before the second began.
    const std::vector<std::string> expected = {
        "ReadyStateChange 1", "769", "AsyncProgress 0 0 800403F5 3", "770", "ReadyStateChange 2",
        "ReadyStateChange 1", "769"};
    EXPECT_EQ(host.events, expected);
    // A notice of a load the slot no longer holds changes nothing.
    controls::LoadNotice late;
    late.loadId = 1;
    // Marked as done, this notice would end the load if it were taken for the current one; the
    // pending count staying at 1 shows that it was not.
    late.done = 1;
    late.frameIndex = 3;
    EXPECT_EQ(host.loads.OnLoadNotice(late), base::S_OK);
    EXPECT_EQ(host.loads.Pending(), 1);
    EXPECT_TRUE(host.loads.Loading(3));
    fetcher.DeliverAll();
    EXPECT_EQ(host.Count("769"), 2);
    // One 770 belongs to the aborted first load and one to the second, which ended normally.
    EXPECT_EQ(host.Count("770"), 2);
    EXPECT_EQ(host.loads.Pending(), 0);
    EXPECT_EQ(host.loads.ReadyState(), kReadyStateComplete);
}

TEST_F(DownloadTest, AbortingFromAnEventOrRemovingTheSlotEndsTheLoadOnce) {
    // Ten bytes in pieces of 2 leave data outstanding at the first progress event, so the abort
    // strikes a load that is still running.
    Serve("http://texts.test/a.rtf", "0123456789", 2);
    ASSERT_EQ(host.loads.StartAsyncLoad(kDocumentSlot, TextLoadKind::Rtf, "http://texts.test/a.rtf"),
              base::S_OK);
    // The handler of the first progress event aborts the load it reports.
    host.onProgress = [&] {
        host.onProgress = nullptr;
        host.loads.Abort(kDocumentSlot);
    };
    fetcher.DeliverAll();
    // The abort ends the load with its own 770; the remaining pieces neither install anything nor
    // end it again.
    EXPECT_EQ(host.Count("770"), 1);
    EXPECT_EQ(host.Count("Install -2 kind 1 10"), 0);
    EXPECT_EQ(host.loads.Pending(), 0);

    Serve("http://texts.test/f.png", "frame");
    ASSERT_EQ(host.loads.StartAsyncLoad(3, TextLoadKind::Image, "http://texts.test/f.png"), base::S_OK);
    // Going from four slots to two removes slot 3 while its download is running, which must end
    // that load.
    host.loads.SetFrameSlotCount(2);
    // The count runs over the whole test: one 770 from the aborted document and one from the
    // removed frame.
    EXPECT_EQ(host.Count("770"), 2);
    EXPECT_EQ(host.loads.Pending(), 0);
    EXPECT_EQ(host.loads.FrameSlotCount(), 2);
    // The request itself must be cancelled as well, not just forgotten by the slot.
    EXPECT_EQ(fetcher.RunningCount(), 0u);
}

TEST_F(TextLoadsTest, PicturesAreDecodedAndCmykJpegsBecome24Bit) {
    codec::fixtures::TestImage image = codec::fixtures::Gradient24(5, 3);
    std::string path = Write("cmyk.jpg", codec::fixtures::WriteJpegCmyk(image));
    ASSERT_EQ(host.loads.StartAsyncLoad(1, TextLoadKind::Image, path), base::S_OK);
    ASSERT_EQ(host.installed.size(), 1u);
    base::GlobalLockGuard lock(host.installed[0].Get());
    ASSERT_TRUE(lock);
    imaging::BitmapInfoHeader header;
    std::memcpy(&header, lock.Bytes(), sizeof header);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biWidth, 5);
    // Five pixels a row: 15 bytes padded to 16.
    EXPECT_EQ(lock.Size(), 40u + 16u * 3u);
}

// Dispatches messages until done() holds or 20 seconds have passed. It returns false only on the
// timeout, so a load that hangs fails the test instead of blocking it.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        user::DispatchPendingMessages();
        // Checked again before the deadline, so a condition met by the last dispatch counts as
        // success even if time has run out.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Sleeps for at most 50 ms, so done() is asked again even when no message arrives.
        user::WaitMessage(50);
    }
    return true;
}

TEST_F(TextLoadsTest, AJpegArrivesInChunksFromAServer) {
    // A proxy set in the environment could divert the request away from the loopback server.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    net::LoopbackHttpServer server;
    ASSERT_TRUE(server.Listening());
    std::vector<uint8_t> jpeg = codec::fixtures::WriteJpeg(codec::fixtures::Gradient24(32, 16));
    net::LoopbackHttpServer::Route route;
    route.kind = net::LoopbackHttpServer::Kind::Chunked;
    // The cut falls in the middle of the JPEG data, so neither piece is a whole picture and
    // decoding needs both.
    size_t half = jpeg.size() / 2;
    route.pieces = {std::string(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(half)),
                    std::string(jpeg.begin() + static_cast<std::ptrdiff_t>(half), jpeg.end())};
    server.AddRoute("/photo.jpg", route);
    ASSERT_EQ(host.loads.StartAsyncLoad(0, TextLoadKind::Image, server.Url("/photo.jpg")), base::S_OK);
    ASSERT_TRUE(PumpUntil([&] { return host.loads.Pending() == 0; })) << "the download never ended";
    // At least one is asked for, not exactly one: what counts is a finished notice with the full
    // size and no error.
    EXPECT_GE(host.Count("AsyncProgress 1 " + std::to_string(jpeg.size()) + " 00000000 0"), 1);
    ASSERT_EQ(host.installed.size(), 1u);
    base::GlobalLockGuard lock(host.installed[0].Get());
    imaging::BitmapInfoHeader header;
    std::memcpy(&header, lock.Bytes(), sizeof header);
    EXPECT_EQ(header.biWidth, 32);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(host.Count("770"), 1);
}

} // namespace
} // namespace hypertext
