// The libcurl fetcher against a loopback server and file URLs: the callback order, running
// totals, result codes, and that every callback arrives on the thread that bound, never after an
// abort or after the binding was destroyed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/path_resolver.h"
#include "platform/net/net_result.h"
#include "platform/net/transfer_thread.h"
#include "platform/net/url_fetcher.h"
#include "tests/net/pump.h"
#include "tests/net/recording_callback.h"
#include "tests/support/net/loopback_http_server.h"

namespace net {
namespace {

using Events = std::vector<std::string>;

// Runs real transfers against an in-process loopback server and local files, and checks the
// recorded callbacks as lines of text. Bind starts a transfer on a shared transfer thread, but
// callbacks are delivered only while the test pumps its message loop, so nothing arrives between
// Bind and the first pump. An abort is the exception, since it makes the stop call directly. SetUp
// gives each test its routes and a folder, and TearDown waits until the transfer thread has no
// transfers left.
class CurlFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loopback only: no request of these tests may go through a proxy.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        ASSERT_TRUE(server.Listening());
        LoopbackHttpServer::Route withLength;
        withLength.pieces = {"hello, loopback"};
        server.AddRoute("/length", withLength);
        LoopbackHttpServer::Route chunked;
        chunked.kind = LoopbackHttpServer::Kind::Chunked;
        chunked.pieces = {"first piece;", "second piece;", "third"};
        server.AddRoute("/chunked", chunked);
        LoopbackHttpServer::Route failing;
        failing.kind = LoopbackHttpServer::Kind::Status;
        failing.status = 500;
        failing.pieces = {"broken"};
        server.AddRoute("/broken", failing);
        LoopbackHttpServer::Route slow;
        slow.kind = LoopbackHttpServer::Kind::Slow;
        // The server sends the first 10 bytes and holds back the other 4000 until ReleaseSlow.
        // Tests can thus act in the middle of a transfer whose announced size is 4010.
        slow.pieces = {"0123456789", std::string(4000, 'x')};
        server.AddRoute("/slow", slow);
        // The process id and the test name keep folders apart when tests run in parallel
        // processes.
        folder = std::filesystem::temp_directory_path() /
                 ("net_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Lets go of a response that the test may have left held, before waiting for the transfers
        // to end.
        server.ReleaseSlow();
        // With an error code passed in, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // Every transfer is dropped once its binding stopped or went away.
        EXPECT_TRUE(PumpUntil([] { return detail::TransferThread::Instance().ActiveTransferCount() == 0; }));
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Binds, runs the loop until the stop, and checks that every call came on this thread.
    void Fetch(const std::string& url, RecordingCallback& callback) {
        // The fetcher is a temporary that is gone after this statement, so the binding has to work
        // without it.
        auto binding = CurlUrlFetcher().Bind(url, callback);
        ASSERT_TRUE(binding.Ok()) << url;
        EXPECT_TRUE(callback.events.empty()) << "no callback from inside Bind";
        ASSERT_TRUE(PumpUntil([&] { return callback.Stopped(); })) << url;
        EXPECT_FALSE((*binding)->Running());
        // After the stop there is nothing left to abort, and the result says so without another
        // callback.
        EXPECT_EQ((*binding)->Abort(), base::S_FALSE);
        EXPECT_TRUE(callback.AllOnThread(std::this_thread::get_id()));
    }

    LoopbackHttpServer server;
    std::filesystem::path folder;
};

TEST_F(CurlFetcherTest, BodyWithLengthArrivesWithTotals) {
    RecordingCallback callback;
    Fetch(server.Url("/length"), callback);
    EXPECT_EQ(callback.body, "hello, loopback");
    // The end of the transfer is known with the bytes or just after them; then an empty last
    // notification follows.
    const Events together{"start", "progress 15/15", "data first last 15 -> 15", "stop 0x00000000"};
    // The number after the arrow is the running total, so the closing notification adds 0 bytes
    // and the total stays 15.
    const Events apart{"start", "progress 15/15", "data first 15 -> 15", "data last 0 -> 15",
                       "stop 0x00000000"};
    EXPECT_TRUE(callback.events == together || callback.events == apart)
        << ::testing::PrintToString(callback.events);
}

TEST_F(CurlFetcherTest, ChunkedBodyArrivesInOrderedChunksWithRunningTotals) {
    RecordingCallback callback;
    Fetch(server.Url("/chunked"), callback);
    EXPECT_EQ(callback.body, "first piece;second piece;third");
    // The server pauses between pieces, so they come as separate notifications.
    EXPECT_GE(callback.dataCalls, 2);
    // The shortest valid record is start, progress, data and stop. This also protects the index
    // arithmetic below.
    ASSERT_GE(callback.events.size(), 4u);
    EXPECT_EQ(callback.events.front(), "start");
    EXPECT_EQ(callback.events.back(), "stop 0x00000000");
    // Progress then data, alternating; totals grow to the body size; nothing announced the size.
    uint64_t lastTotal = 0;
    // Leaves out the start and stop lines at the ends, so looking at the line after the current
    // one stays within the list.
    for (size_t i = 1; i + 1 < callback.events.size(); ++i) {
        const std::string& line = callback.events[i];
        if (line.rfind("progress ", 0) == 0) {
            // A chunked response carries no length, and an unknown size is reported as 0.
            EXPECT_EQ(line.substr(line.find('/')), "/0");
            EXPECT_EQ(callback.events[i + 1].rfind("data ", 0), 0u) << line;
        } else {
            ASSERT_EQ(line.rfind("data ", 0), 0u) << line;
            // Skips the three characters of the arrow and its space. A line ending in "12 -> 12"
            // gives 12, the length of the first piece; the totals end at 30.
            const uint64_t total = std::stoull(line.substr(line.find("-> ") + 3));
            EXPECT_GE(total, lastTotal);
            lastTotal = total;
            // Index 0 is the start and index 1 the first progress, so only the line at index 2 may
            // say first.
            EXPECT_EQ(line.find("first") != std::string::npos, i == 2) << line;
            // Only the line just before the stop may say last. It may be an empty notification
            // with no progress line before it, which the loop accepts.
            EXPECT_EQ(line.find("last") != std::string::npos, i + 2 == callback.events.size()) << line;
        }
    }
    EXPECT_EQ(lastTotal, callback.body.size());
}

TEST_F(CurlFetcherTest, FailuresStopWithTheirCodeAndNoData) {
    // A port that was just free: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the system picks a free one, and getsockname then reads back which
    // it was. The socket never listens, so a connection to that port is refused.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    ::close(probe);

    struct Case {
        const char* name;
        std::string url;
        base::HRESULT result;
    };
    // Nothing is routed at the first path. The second answers with a body, yet that body must not
    // reach the callback as data.
    const Case cases[] = {
        {"404", server.Url("/missing"), INET_E_RESOURCE_NOT_FOUND},
        {"500", server.Url("/broken"), INET_E_DOWNLOAD_FAILURE},
        {"refused", closedUrl, INET_E_CANNOT_CONNECT},
        {"missing file", "file://" + (folder / "absent.bin").string(), INET_E_RESOURCE_NOT_FOUND},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingCallback callback;
        Fetch(row.url, callback);
        EXPECT_EQ(callback.stopResult, row.result);
        EXPECT_FALSE(callback.stopText.empty());
        EXPECT_EQ(callback.dataCalls, 0);
        // A failure is reported by exactly one stop, and the check below makes sure that it is the
        // last event.
        EXPECT_EQ(callback.stopCalls, 1);
        EXPECT_EQ(callback.events.back().rfind("stop ", 0), 0u);
    }
}

TEST_F(CurlFetcherTest, UrlsThatCannotBeBoundFailAtOnceWithoutCallbacks) {
    struct Case {
        const char* url;
        base::HRESULT result;
    };
    // A drive path is refused as an invalid URL even though its letter and colon look like a
    // scheme, while a well-formed URL with a scheme the fetcher lacks gets the protocol error.
    const Case cases[] = {
        {"", INET_E_INVALID_URL},
        {"photo.gif", INET_E_INVALID_URL},
        {"C:\\PICS\\A.BMP", INET_E_INVALID_URL},
        {"ftp://127.0.0.1/a.gif", INET_E_UNKNOWN_PROTOCOL},
        {"http://127.0.0.1/a\nb", INET_E_INVALID_URL},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.url);
        RecordingCallback callback;
        auto binding = CurlUrlFetcher().Bind(row.url, callback);
        ASSERT_FALSE(binding.Ok());
        EXPECT_EQ(binding.Error(), row.result);
        // Runs the loop for a while, because a callback wrongly queued by the failed Bind would
        // show up only then.
        PumpFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(callback.events.empty());
    }
}

TEST_F(CurlFetcherTest, FileUrlsReadLocalFiles) {
    const char raw[] = "P6\0\1\2\3 binary";
    // The length is passed because the data holds a zero byte. Building the string from the
    // pointer alone would stop after "P6". The 1 taken off is the terminating zero.
    const std::string bytes(raw, sizeof raw - 1);
    const std::string plain = WriteFile("picture.bin", bytes);
    const std::string spaced = WriteFile("with space.bin", bytes);
    WriteFile("empty.bin", "");
    // Maps drive Q to the test folder while this object lives, so it has to outlast the fetches
    // below.
    base::ScopedDriveMountPoint drive('Q', folder.string());

    struct Case {
        const char* name;
        std::string url;
        std::string body;
    };
    // The POSIX paths begin with a slash, which completes the URL after the empty or localhost
    // host. The drive rows spell the file name in another case than on disk and must still find
    // it.
    const Case cases[] = {
        {"posix path", "file://" + plain, bytes},
        {"space in the name", "file://" + spaced, bytes},
        {"localhost host", "file://localhost" + plain, bytes},
        {"drive letter, other case", "file:///Q:/PICTURE.BIN", bytes},
        {"drive letter with backslash", "file://q:\\Picture.bin", bytes},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingCallback callback;
        Fetch(row.url, callback);
        EXPECT_EQ(callback.stopResult, base::S_OK) << callback.stopText;
        EXPECT_EQ(callback.body, row.body);
        ASSERT_GE(callback.events.size(), 3u);
        EXPECT_EQ(callback.events.front(), "start");
        // The event before the stop must be the final data notification; the size check above
        // keeps this index valid.
        EXPECT_NE(callback.events[callback.events.size() - 2].find("last"), std::string::npos);
    }

    RecordingCallback empty;
    Fetch("file://" + (folder / "empty.bin").string(), empty);
    // An empty file still gets one data notification, both first and last, but no progress.
    EXPECT_EQ(empty.events, (Events{"start", "data first last 0 -> 0", "stop 0x00000000"}));

    RecordingCallback unmapped;
    // A drive with no mount point fails in Bind itself. A missing file under a POSIX path binds
    // first and reports the same code through its stop.
    auto refused = CurlUrlFetcher().Bind("file:///Z:/NOWHERE/A.BMP", unmapped);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), INET_E_RESOURCE_NOT_FOUND);
}

TEST_F(CurlFetcherTest, AbortStopsAtOnceAndNothingFollows) {
    RecordingCallback callback;
    auto binding = CurlUrlFetcher().Bind(server.Url("/slow"), callback);
    ASSERT_TRUE(binding.Ok());
    // The server now holds the rest, so the transfer stays at 10 of 4010 bytes until the abort.
    ASSERT_TRUE(PumpUntil([&] { return callback.dataCalls > 0; }));
    EXPECT_EQ(callback.body, "0123456789");
    EXPECT_TRUE((*binding)->Running());

    EXPECT_EQ((*binding)->Abort(), base::S_OK);
    // No loop runs between the abort and this check, so the stop call must have been made inside
    // Abort.
    EXPECT_EQ(callback.events,
              (Events{"start", "progress 10/4010", "data first 10 -> 10", "stop 0x80004004"}));
    // An aborted transfer stops without a text, unlike the failed ones.
    EXPECT_TRUE(callback.stopText.empty());
    EXPECT_FALSE((*binding)->Running());
    EXPECT_EQ((*binding)->Abort(), base::S_FALSE);

    // The server now sends the rest; none of it reaches the callback.
    server.ReleaseSlow();
    // Gives late data real time to arrive. The count must stay at the four events seen right after
    // the abort.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(callback.events.size(), 4u);
    EXPECT_TRUE(callback.AllOnThread(std::this_thread::get_id()));
}

TEST_F(CurlFetcherTest, AbortFromInsideACallbackThatDestroysTheBinding) {
    // The loader's pattern: the stop callback deletes the object that owns the binding.
    RecordingCallback callback;
    // Declared after the callback object, so that on leaving the test the binding goes first and
    // never outlives the callback it reports to.
    std::unique_ptr<Binding> binding;
    // Abort calls the stop callback before it returns, and that callback destroys the binding.
    // Abort must therefore still return its result without touching the deleted object.
    callback.onData = [&] { EXPECT_EQ(binding->Abort(), base::S_OK); };
    callback.onStop = [&] { binding.reset(); };
    auto bound = CurlUrlFetcher().Bind(server.Url("/slow"), callback);
    ASSERT_TRUE(bound.Ok());
    // The binding is in place before any callback uses it, because none arrives until the loop
    // runs below.
    binding = std::move(*bound);
    ASSERT_TRUE(PumpUntil([&] { return callback.Stopped(); }));
    server.ReleaseSlow();
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(callback.events,
              (Events{"start", "progress 10/4010", "data first 10 -> 10", "stop 0x80004004"}));
    EXPECT_EQ(binding, nullptr);
}

TEST_F(CurlFetcherTest, NestedMessageLoopInsideACallbackKeepsTheOrder) {
    // A callback that runs the loop itself (as a modal dialog would) sees the later calls nested,
    // still in order and with one stop.
    RecordingCallback callback;
    // The first data call returns only after the stop has arrived or five seconds have passed.
    // Later data calls run inside it and start loops of their own.
    callback.onData = [&] { PumpUntil([&] { return callback.Stopped(); }, std::chrono::seconds(5)); };
    auto binding = CurlUrlFetcher().Bind(server.Url("/chunked"), callback);
    ASSERT_TRUE(binding.Ok());
    ASSERT_TRUE(PumpUntil([&] { return callback.Stopped(); }));
    // Keeps the loop running after the stop, so a second stop or a late data call would be caught
    // by the checks below.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(callback.body, "first piece;second piece;third");
    EXPECT_EQ(callback.stopCalls, 1);
    EXPECT_EQ(callback.events.back(), "stop 0x00000000");
    EXPECT_EQ(callback.events.front(), "start");
}

TEST_F(CurlFetcherTest, DestroyedBindingMakesNoCallback) {
    RecordingCallback callback;
    {
        // The binding is destroyed at the end of this block, before the loop has run, so not even
        // the start is delivered. Unlike an abort, destruction makes no stop call.
        auto binding = CurlUrlFetcher().Bind(server.Url("/length"), callback);
        ASSERT_TRUE(binding.Ok());
    }
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(callback.events.empty());
}

TEST_F(CurlFetcherTest, OverlappingBindingsEachGetTheirOwnSequence) {
    RecordingCallback slow;
    RecordingCallback quick;
    auto slowBinding = CurlUrlFetcher().Bind(server.Url("/slow"), slow);
    auto quickBinding = CurlUrlFetcher().Bind(server.Url("/length"), quick);
    ASSERT_TRUE(slowBinding.Ok() && quickBinding.Ok());
    // The second transfer completes while the first is still held by the server, so bindings do
    // not wait for one another.
    ASSERT_TRUE(PumpUntil([&] { return quick.Stopped() && slow.dataCalls > 0; }));
    EXPECT_FALSE(slow.Stopped());
    server.ReleaseSlow();
    ASSERT_TRUE(PumpUntil([&] { return slow.Stopped(); }));
    EXPECT_EQ(slow.stopResult, base::S_OK);
    // Neither body may contain bytes of the other, and the slow one must be complete after the
    // pause: 10 plus 4000 bytes.
    EXPECT_EQ(slow.body, "0123456789" + std::string(4000, 'x'));
    EXPECT_EQ(quick.body, "hello, loopback");
}

} // namespace
} // namespace net
