#include "platform/net/transfer_state.h"

#include <memory>
#include <new>
#include <utility>

#include "platform/user/message_loop.h"

namespace net::detail {

namespace {

// Posts the delivery task unless one is waiting. Called with the mutex held by the caller's
// lock; answers whether a task is (or already was) on its way.
bool PostDeliveryLocked(const std::shared_ptr<TransferState>& state) {
    if (state->taskPosted)
        return true;
    if (!user::PostThreadTask(state->thread, [state] { DeliverPending(state); }))
        return false;
    state->taskPosted = true;
    return true;
}

} // namespace

bool AppendReceived(const std::shared_ptr<TransferState>& state, const uint8_t* bytes, size_t count,
                    uint64_t expected) {
    if (state->closed.load())
        return false;
    std::lock_guard lock(state->mutex);
    if (state->finished)
        return false;
    try {
        state->pending.insert(state->pending.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        // The transfer ends here; the interface thread learns why.
        state->finished = true;
        state->result = base::E_OUTOFMEMORY;
        state->errorText = "out of memory for the received data";
        if (!PostDeliveryLocked(state))
            state->closed.store(true);
        return false;
    }
    state->received += count;
    state->expected = expected;
    if (!PostDeliveryLocked(state)) {
        state->closed.store(true); // nobody is left to receive the data
        return false;
    }
    return true;
}

void FinishTransfer(const std::shared_ptr<TransferState>& state, base::HRESULT result,
                    std::string errorText) {
    if (state->closed.load())
        return;
    std::lock_guard lock(state->mutex);
    if (state->finished)
        return; // already ended (out of memory), which the transfer's own error only follows
    state->finished = true;
    state->result = result;
    state->errorText = std::move(errorText);
    if (!PostDeliveryLocked(state))
        state->closed.store(true);
}

void DeliverPending(const std::shared_ptr<TransferState>& state) {
    if (state->closed.load())
        return;
    BindStatusCallback& callback = *state->callback;
    if (!state->startDelivered) {
        state->startDelivered = true;
        callback.OnStartBinding();
        if (state->closed.load())
            return;
    }

    std::vector<uint8_t> chunk;
    uint64_t received;
    uint64_t expected;
    bool finished;
    base::HRESULT result;
    std::string errorText;
    {
        // Everything that arrives after this point posts a new task.
        std::lock_guard lock(state->mutex);
        state->taskPosted = false;
        chunk.swap(state->pending);
        received = state->received;
        expected = state->expected;
        finished = state->finished;
        result = state->result;
        errorText = state->errorText;
    }
    const bool succeeded = finished && base::Succeeded(result);

    if (!chunk.empty()) {
        callback.OnProgress(received, expected);
        if (state->closed.load())
            return;
        uint32_t flags = state->dataDelivered ? kIntermediateDataNotification : kFirstDataNotification;
        state->dataDelivered = true;
        if (succeeded) {
            flags |= kLastDataNotification;
            state->lastDelivered = true;
        }
        callback.OnDataAvailable(flags, chunk, received);
        if (state->closed.load())
            return;
    }
    if (!finished)
        return;
    if (succeeded && !state->lastDelivered) {
        state->lastDelivered = true;
        uint32_t flags = kLastDataNotification | (state->dataDelivered ? 0 : kFirstDataNotification);
        state->dataDelivered = true;
        callback.OnDataAvailable(flags, {}, received);
        if (state->closed.load())
            return;
    }
    // The stop is the last call; closing first keeps an abort made inside it from stopping twice.
    if (state->closed.exchange(true))
        return;
    callback.OnStopBinding(result, errorText);
}

} // namespace net::detail
