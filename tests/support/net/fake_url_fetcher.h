#pragma once
// A scripted UrlFetcher for tests: each URL is served a FakeResponse (chunks, announced size,
// result), and the test decides when the callbacks run. The callback order is the one every
// fetcher keeps (platform/net/bind_status_callback.h):
//
//   OnStartBinding, { OnProgress, OnDataAvailable } per chunk (the last chunk of a successful
//   response carries kLastDataNotification; a successful response without chunks ends with one
//   empty last notification), OnStopBinding.
//
// Each DeliverNext call makes one callback. With Delivery::Posted every binding instead posts its
// callbacks one at a time to the queue of the thread that started it, as the real fetcher does.
// An abort makes OnStopBinding(E_ABORT) before it returns, and nothing follows it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/net/url_fetcher.h"

namespace net {

struct FakeResponse {
    std::vector<std::vector<uint8_t>> chunks;
    // The size announced in OnProgress; 0 when the server would not say.
    uint64_t expected = 0;
    // What OnStopBinding reports after the chunks.
    base::HRESULT result = base::S_OK;
    std::string errorText;
    // When not S_OK, Bind fails with this code and no binding is made.
    base::HRESULT startFailure = base::S_OK;

    // The body cut into chunks of chunkSize bytes (the whole body when chunkSize is 0), with its
    // size announced.
    static FakeResponse Body(std::string_view body, size_t chunkSize = 0);
    // A binding that stops with the failure after the chunks already given.
    static FakeResponse Failure(base::HRESULT result, std::string errorText);
};

class FakeUrlFetcher final : public UrlFetcher {
public:
    enum class Delivery { Manual, Posted };
    explicit FakeUrlFetcher(Delivery delivery = Delivery::Manual);
    ~FakeUrlFetcher() override;

    // Later calls for the same URL replace the response. A URL with no response stops with
    // INET_E_RESOURCE_NOT_FOUND and the text "not found".
    void Serve(std::string url, FakeResponse response);

    [[nodiscard]] base::Result<std::unique_ptr<Binding>> Bind(std::string_view url,
                                                              BindStatusCallback& callback) override;

    // Makes the next callback of the oldest binding that still has one; false when none has.
    bool DeliverNext();
    // Makes callbacks until none is left (at most `limit`); answers how many were made.
    size_t DeliverAll(size_t limit = 100000);

    // Every URL given to Bind, in order, including refused ones.
    const std::vector<std::string>& BoundUrls() const { return m_boundUrls; }
    // Bindings that have not stopped yet.
    size_t RunningCount() const;

    struct Transfer;

private:
    Delivery m_delivery;
    std::vector<std::pair<std::string, FakeResponse>> m_responses;
    std::vector<std::string> m_boundUrls;
    std::vector<std::shared_ptr<Transfer>> m_transfers;
};

} // namespace net
