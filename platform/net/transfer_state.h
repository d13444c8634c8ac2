#pragma once
// What one libcurl binding shares between the transfer thread and the interface thread, and
// the delivery of its callbacks on the interface thread.
//
// The transfer thread appends received bytes and finally the result under the mutex and posts
// one delivery task to the interface thread whenever none is waiting; the task hands everything
// gathered since the last one to the callback as one chunk. Once `closed` is set (stop delivered,
// abort or destruction of the binding) no callback is made any more and the transfer thread drops
// the transfer at its next look.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/net/bind_status_callback.h"
#include "platform/user/types.h"

namespace net::detail {

// At least the transfer library's error buffer size.
constexpr size_t kTransferErrorBufferSize = 256;

struct TransferState : std::enable_shared_from_this<TransferState> {
    // Fixed at the start.
    user::ThreadId thread = 0;
    BindStatusCallback* callback = nullptr;

    // Interface thread only.
    bool startDelivered = false;
    bool dataDelivered = false;
    bool lastDelivered = false;

    // Any thread.
    std::atomic<bool> closed{false};

    // Transfer thread only (after the start): the transfer and the buffer its library writes its
    // error text into.
    void* easy = nullptr;
    std::array<char, kTransferErrorBufferSize> errorBuffer{};

    // Under the mutex.
    std::mutex mutex;
    std::vector<uint8_t> pending;
    uint64_t received = 0;
    uint64_t expected = 0;
    bool finished = false;
    base::HRESULT result = base::S_OK;
    std::string errorText;
    bool taskPosted = false;
};

// Transfer thread: the bytes arrived. Answers false when the binding is closed or its thread is
// gone (the transfer should stop).
bool AppendReceived(const std::shared_ptr<TransferState>& state, const uint8_t* bytes, size_t count,
                    uint64_t expected);
// Transfer thread: the transfer ended with this result.
void FinishTransfer(const std::shared_ptr<TransferState>& state, base::HRESULT result, std::string errorText);

// Interface thread: hands what has arrived to the callback (the posted task).
void DeliverPending(const std::shared_ptr<TransferState>& state);

} // namespace net::detail
