// The scripted fetcher keeps the same callback order and abort rules as the real one, by hand
// and through the message loop.
#include <gtest/gtest.h>

#include "platform/net/net_result.h"
#include "tests/net/pump.h"
#include "tests/net/recording_callback.h"
#include "tests/support/net/fake_url_fetcher.h"

namespace net {
namespace {

using Events = std::vector<std::string>;

// Each delivery makes one callback and so one recorded event, which lets the count from DeliverAll
// be checked against the row's list: eight for a.gif.
TEST(FakeUrlFetcherTest, ScriptsRunInTheCommonOrder) {
    FakeUrlFetcher fake;
    // Seven bytes in chunks of 3 arrive as 3, 3 and 1, with running totals of 3, 6 and 7.
    fake.Serve("http://host/a.gif", FakeResponse::Body("abcdefg", 3));
    // All four bytes arrive before the failure, yet no chunk is marked last, because that flag
    // belongs to a successful end.
    FakeResponse cut = FakeResponse::Body("abcd", 2);
    cut.result = INET_E_DOWNLOAD_FAILURE;
    cut.errorText = "connection reset";
    fake.Serve("http://host/cut.gif", cut);
    fake.Serve("http://host/empty.pal", FakeResponse::Body(""));

    struct Case {
        const char* url;
        Events events;
    };
    // Progress comes before its data with the same total. An empty body skips progress but still
    // gets one data call, first and last at once. An unserved URL binds and fails only in its
    // stop.
    const Case cases[] = {
        {"http://host/a.gif",
         {"start", "progress 3/7", "data first 3 -> 3", "progress 6/7", "data more 3 -> 6", "progress 7/7",
          "data more last 1 -> 7", "stop 0x00000000"}},
        {"http://host/cut.gif",
         {"start", "progress 2/4", "data first 2 -> 2", "progress 4/4", "data more 2 -> 4",
          "stop 0x800C0008"}},
        {"http://host/empty.pal", {"start", "data first last 0 -> 0", "stop 0x00000000"}},
        {"http://host/unknown", {"start", "stop 0x800C0005"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.url);
        RecordingCallback callback;
        auto binding = fake.Bind(row.url, callback);
        ASSERT_TRUE(binding.Ok());
        // Bind itself calls nothing back; even "start" waits for a delivery.
        EXPECT_TRUE(callback.events.empty());
        EXPECT_EQ(fake.DeliverAll(), row.events.size());
        EXPECT_EQ(callback.events, row.events);
        EXPECT_FALSE((*binding)->Running());
        EXPECT_EQ((*binding)->Abort(), base::S_FALSE);
    }
    EXPECT_EQ(fake.BoundUrls().size(), 4u);
}

TEST(FakeUrlFetcherTest, RefusedStartsAndAbort) {
    FakeUrlFetcher fake;
    FakeResponse refused;
    refused.startFailure = INET_E_CANNOT_CONNECT;
    fake.Serve("http://host/down", refused);
    fake.Serve("http://host/a.gif", FakeResponse::Body("abcdefg", 3));

    RecordingCallback callback;
    // A start failure comes back from Bind itself, with no binding to deliver from. The callback
    // is reused below, so the final event list also shows that refused binds leave no events.
    auto failed = fake.Bind("http://host/down", callback);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), INET_E_CANNOT_CONNECT);
    EXPECT_EQ(fake.Bind("gopher://host/a", callback).Error(), INET_E_UNKNOWN_PROTOCOL);

    auto binding = fake.Bind("http://host/a.gif", callback);
    ASSERT_TRUE(binding.Ok());
    // Three deliveries are start, progress and the first data, so the abort falls between two
    // chunks.
    fake.DeliverNext();
    fake.DeliverNext();
    fake.DeliverNext();
    // The stop is reported from inside Abort: nothing is left for DeliverAll, yet the event is
    // there.
    EXPECT_EQ((*binding)->Abort(), base::S_OK);
    EXPECT_EQ(fake.DeliverAll(), 0u);
    EXPECT_EQ(callback.events, (Events{"start", "progress 3/7", "data first 3 -> 3", "stop 0x80004004"}));
    EXPECT_EQ(fake.RunningCount(), 0u);

    // A destroyed binding is silent.
    RecordingCallback silent;
    {
        auto dropped = fake.Bind("http://host/a.gif", silent);
        ASSERT_TRUE(dropped.Ok());
    }
    EXPECT_EQ(fake.DeliverAll(), 0u);
    EXPECT_TRUE(silent.events.empty());
}

TEST(FakeUrlFetcherTest, PostedDeliveryRunsOnTheLoopOfTheBindingThread) {
    FakeUrlFetcher fake(FakeUrlFetcher::Delivery::Posted);
    fake.Serve("http://host/a.gif", FakeResponse::Body("abcdefg", 4));
    RecordingCallback first;
    RecordingCallback second;
    // Declared after both callbacks, so it is destroyed before them.
    std::unique_ptr<Binding> secondBinding;
    // Aborting the second binding from inside the first one's data callback.
    first.onData = [&] {
        // The hook runs for both chunks of the first binding, 4 and 3 bytes. The second Abort
        // finds the binding already stopped and must not report another stop.
        if (secondBinding)
            secondBinding->Abort();
    };
    auto firstBinding = fake.Bind("http://host/a.gif", first);
    auto bound = fake.Bind("http://host/a.gif", second);
    ASSERT_TRUE(firstBinding.Ok() && bound.Ok());
    secondBinding = std::move(*bound);
    EXPECT_TRUE(first.events.empty());
    // Waiting for the first binding is enough, since its data calls, which abort the second,
    // precede its stop.
    ASSERT_TRUE(PumpUntil([&] { return first.Stopped(); }));
    EXPECT_EQ(first.events, (Events{"start", "progress 4/7", "data first 4 -> 4", "progress 7/7",
                                    "data more last 3 -> 7", "stop 0x00000000"}));
    EXPECT_EQ(second.events.back(), "stop 0x80004004");
    EXPECT_EQ(second.stopCalls, 1);
    EXPECT_TRUE(first.AllOnThread(std::this_thread::get_id()));
}

} // namespace
} // namespace net
