/*
 * Plays scripted downloads: Bind looks up the URL's response, copies it into a shared Transfer,
 * and each Advance call on that Transfer makes one callback. DeliverNext and DeliverAll drive
 * Advance by hand, while posted delivery drives it from tasks on the queue of the thread that
 * called Bind. The fetcher's list, the binding given to the caller and the queued tasks share the
 * Transfer, and whichever of them sets its closed flag silences the others. The callback is held
 * by plain pointer, so it must stay alive until its transfer is closed.
 */
#include "tests/support/net/fake_url_fetcher.h"

#include <algorithm>
#include <utility>

#include "platform/net/net_result.h"
#include "platform/user/message_loop.h"

namespace net {

// Ten bytes with a chunkSize of 4 become chunks of 4, 4 and 2, since substr clips the last piece.
// An empty body gives no chunks at all.
FakeResponse FakeResponse::Body(std::string_view body, size_t chunkSize) {
    FakeResponse response;
    response.expected = body.size();
    // The step is kept at 1 or more, so the loop below cannot stand still.
    const size_t step = chunkSize == 0 ? std::max<size_t>(body.size(), 1) : chunkSize;
    for (size_t offset = 0; offset < body.size(); offset += step) {
        const std::string_view piece = body.substr(offset, step);
        response.chunks.emplace_back(piece.begin(), piece.end());
    }
    return response;
}

FakeResponse FakeResponse::Failure(base::HRESULT result, std::string errorText) {
    FakeResponse response;
    response.result = result;
    response.errorText = std::move(errorText);
    return response;
}

// One binding's script and how far it has got. `step` counts callbacks made: 0 start, then two
// per chunk (progress, data), then an empty last notification when needed, then the stop.
struct FakeUrlFetcher::Transfer {
    BindStatusCallback* callback = nullptr;
    FakeResponse response;
    user::ThreadId thread = 0;
    size_t step = 0;
    uint64_t received = 0;
    // Set before OnStopBinding is called, both here and in Abort, so an Abort from inside that
    // callback finds the transfer closed and cannot stop it twice.
    bool closed = false;

    bool NeedsEmptyLast() const { return response.chunks.empty() && base::Succeeded(response.result); }

    // Makes the next callback; false when the binding is closed.
    bool Advance() {
        if (closed)
            return false;
        const size_t chunkSteps = response.chunks.size() * 2;
        // Counted before the callback runs, so a delivery nested inside the callback goes on to
        // the next step instead of repeating this one. Two chunks give chunkSteps 4: step 0
        // starts, 1 to 4 carry the chunks, 5 stops.
        const size_t current = step++;
        if (current == 0) {
            callback->OnStartBinding();
            return true;
        }
        if (current <= chunkSteps) {
            // Steps 1 and 2 belong to chunk 0, steps 3 and 4 to chunk 1; the odd step is the
            // progress call.
            const size_t index = (current - 1) / 2;
            const std::vector<uint8_t>& chunk = response.chunks[index];
            if ((current - 1) % 2 == 0) {
                // Progress already counts the chunk about to be delivered: chunks of 4, 4 and 2
                // report 4, 8 and 10.
                callback->OnProgress(received + chunk.size(), response.expected);
                return true;
            }
            received += chunk.size();
            // A lone chunk of a successful response is both first and last. A failing response
            // never gets the last flag, however many chunks it has.
            uint32_t flags = index == 0 ? kFirstDataNotification : kIntermediateDataNotification;
            if (index + 1 == response.chunks.size() && base::Succeeded(response.result))
                flags |= kLastDataNotification;
            callback->OnDataAvailable(flags, chunk, received);
            return true;
        }
        // Here chunkSteps is 0, so step 1 is the empty notification and step 2 the stop.
        if (NeedsEmptyLast() && current == chunkSteps + 1) {
            callback->OnDataAvailable(kFirstDataNotification | kLastDataNotification, {}, received);
            return true;
        }
        closed = true;
        callback->OnStopBinding(response.result, response.errorText);
        return true;
    }
};

namespace {

class FakeBinding final : public Binding {
public:
    explicit FakeBinding(std::shared_ptr<FakeUrlFetcher::Transfer> transfer)
        : m_transfer(std::move(transfer)) {}
    // Dropping a running binding ends it without OnStopBinding, unlike Abort.
    ~FakeBinding() override { m_transfer->closed = true; }

    base::HRESULT Abort() override {
        if (m_transfer->closed)
            return base::S_FALSE;
        m_transfer->closed = true;
        std::shared_ptr<FakeUrlFetcher::Transfer> transfer = m_transfer; // the callback may destroy us
        transfer->callback->OnStopBinding(base::E_ABORT, {});
        return base::S_OK;
    }

    bool Running() const override { return !m_transfer->closed; }

private:
    std::shared_ptr<FakeUrlFetcher::Transfer> m_transfer;
};

// Posted delivery: one callback per task, the next task posted before the callback runs so a
// nested message loop inside it keeps the order.
void PostNextStep(std::shared_ptr<FakeUrlFetcher::Transfer> transfer) {
    const user::ThreadId thread = transfer->thread;
    user::PostThreadTask(thread, [transfer] {
        // The transfer can be closed between posting and running, by an abort or by the end of the
        // binding or the fetcher.
        if (transfer->closed)
            return;
        std::shared_ptr<FakeUrlFetcher::Transfer> keep = transfer;
        if (keep->Advance() && !keep->closed)
            PostNextStep(keep);
    });
}

} // namespace

FakeUrlFetcher::FakeUrlFetcher(Delivery delivery) : m_delivery(delivery) {}

// Bindings and queued tasks may outlive the fetcher; they then find their transfer closed and make
// no further callback.
FakeUrlFetcher::~FakeUrlFetcher() {
    for (auto& transfer : m_transfers)
        transfer->closed = true;
}

void FakeUrlFetcher::Serve(std::string url, FakeResponse response) {
    for (auto& entry : m_responses) {
        if (entry.first == url) {
            // Bindings already started keep their own copy of the old response.
            entry.second = std::move(response);
            return;
        }
    }
    m_responses.emplace_back(std::move(url), std::move(response));
}

base::Result<std::unique_ptr<Binding>> FakeUrlFetcher::Bind(std::string_view url,
                                                            BindStatusCallback& callback) {
    m_boundUrls.emplace_back(url);
    if (const base::HRESULT check = CheckBindableUrl(url); check != base::S_OK)
        return base::Failure{check};
    auto transfer = std::make_shared<Transfer>();
    transfer->callback = &callback;
    transfer->thread = user::GetCurrentThreadId();
    auto found = std::find_if(m_responses.begin(), m_responses.end(),
                              [&](const auto& entry) { return entry.first == url; });
    if (found == m_responses.end()) {
        // An unknown URL still gets a running binding; its failure arrives through OnStopBinding,
        // after OnStartBinding.
        transfer->response = FakeResponse::Failure(INET_E_RESOURCE_NOT_FOUND, "not found");
    } else {
        if (found->second.startFailure != base::S_OK)
            return base::Failure{found->second.startFailure};
        transfer->response = found->second;
    }
    // Closed transfers leave the list only here, so until the next successful Bind the other
    // methods have to skip them.
    std::erase_if(m_transfers, [](const auto& old) { return old->closed; });
    m_transfers.push_back(transfer);
    if (m_delivery == Delivery::Posted)
        PostNextStep(transfer);
    return std::unique_ptr<Binding>(std::make_unique<FakeBinding>(std::move(transfer)));
}

// One binding is played to its end before the next one gets its first callback, as the search
// starts from the oldest each time.
bool FakeUrlFetcher::DeliverNext() {
    for (size_t i = 0; i < m_transfers.size(); ++i) {
        if (m_transfers[i]->closed)
            continue;
        std::shared_ptr<Transfer> transfer = m_transfers[i]; // a callback may bind again
        return transfer->Advance();
    }
    return false;
}

// The limit ends the loop even when callbacks keep binding new URLs.
size_t FakeUrlFetcher::DeliverAll(size_t limit) {
    size_t made = 0;
    while (made < limit && DeliverNext())
        ++made;
    return made;
}

size_t FakeUrlFetcher::RunningCount() const {
    return static_cast<size_t>(std::count_if(m_transfers.begin(), m_transfers.end(),
                                             [](const auto& transfer) { return !transfer->closed; }));
}

} // namespace net
