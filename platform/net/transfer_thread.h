#pragma once
// The one thread that runs every libcurl transfer of the process (a curl multi handle). Bindings
// hand it a prepared easy handle; it reports bytes and the end of each transfer through the
// binding's TransferState (transfer_state.h).

#include <memory>

#include "platform/net/transfer_state.h"

typedef void CURL;

namespace net::detail {

class TransferThread {
public:
    // Created on first use; it is stopped, and every transfer dropped, at program exit.
    static TransferThread& Instance();

    // Takes the easy handle (its private pointer must be the state) and starts the transfer.
    void Start(CURL* easy, std::shared_ptr<TransferState> state);
    // Drops the transfer of this state soon (the state is closed already). Any thread.
    void Cancel(const std::shared_ptr<TransferState>& state);

    // How many transfers the thread runs or is about to run (tests).
    size_t ActiveTransferCount();

    ~TransferThread();
    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

private:
    TransferThread();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace net::detail
