/*
 * Runs the libcurl transfers on one background thread around a single multi handle. Start and
 * Cancel only queue work under the mutex and wake the thread; Run takes both queues, adds or drops
 * easy handles, lets libcurl move data, and passes each finished transfer's result to
 * FinishTransfer. Once queued by Start, an easy handle is used and freed on that thread alone, so
 * the running map needs no lock.
 */
#include "platform/net/transfer_thread.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/net_result.h"

namespace net::detail {

// libcurl may write up to CURL_ERROR_SIZE bytes into the error buffer, so a smaller array would be
// overrun.
static_assert(kTransferErrorBufferSize >= CURL_ERROR_SIZE);

namespace {

// How long the thread sleeps in the transfer library's poll when nothing wakes it.
constexpr int kPollSliceMs = 1000;

base::HRESULT ResultOfTransfer(CURLcode code, CURL* easy) {
    switch (code) {
    case CURLE_OK:
        return base::S_OK;
    // Needs the easy handle still alive, since the status is read from it. A 404 or 410 counts as
    // not found; a 503, for example, becomes a download failure.
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return (status == 404 || status == 410) ? INET_E_RESOURCE_NOT_FOUND : INET_E_DOWNLOAD_FAILURE;
    }
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return INET_E_RESOURCE_NOT_FOUND;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return INET_E_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return INET_E_CONNECTION_TIMEOUT;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return INET_E_UNKNOWN_PROTOCOL;
    case CURLE_URL_MALFORMAT:
        return INET_E_INVALID_URL;
    // The write callback stops a transfer when the binding is closed or memory runs out.
    // FinishTransfer ignores a closed or already finished state, so this code does not replace an
    // earlier E_OUTOFMEMORY.
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return base::E_ABORT;
    default:
        return INET_E_DOWNLOAD_FAILURE;
    }
}

struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<TransferState> state;
};

} // namespace

struct TransferThread::Impl {
    std::mutex mutex;
    CURLM* multi = nullptr;
    bool stopping = false;
    std::vector<Transfer> toStart;
    std::vector<std::shared_ptr<TransferState>> toCancel;
    size_t activeCount = 0;
    std::thread thread;

    // Transfer thread only.
    std::map<TransferState*, Transfer> running;

    // Does nothing for an unknown key, which is normal when a cancel comes after the transfer has
    // ended. The handle leaves the multi handle before it is freed, and the state is released last
    // because libcurl holds pointers into it.
    void Drop(TransferState* key) {
        auto found = running.find(key);
        if (found == running.end())
            return;
        curl_multi_remove_handle(multi, found->second.easy);
        curl_easy_cleanup(found->second.easy);
        running.erase(found);
    }

    void Run() {
        while (true) {
            std::vector<Transfer> starting;
            std::vector<std::shared_ptr<TransferState>> cancelling;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                starting.swap(toStart);
                cancelling.swap(toCancel);
            }
            for (Transfer& transfer : starting) {
                TransferState* key = transfer.state.get();
                if (transfer.state->closed.load() ||
                    curl_multi_add_handle(multi, transfer.easy) != CURLM_OK) {
                    curl_easy_cleanup(transfer.easy);
                    if (!transfer.state->closed.load())
                        FinishTransfer(transfer.state, INET_E_DOWNLOAD_FAILURE,
                                       "the transfer could not start");
                    continue;
                }
                running[key] = std::move(transfer);
            }
            // Cancels come after starts so that a transfer queued and cancelled before the same
            // pass is found here. The queued shared pointer keeps the state's address from being
            // reused by a newer transfer while it serves as the key.
            for (const auto& state : cancelling)
                Drop(state.get());

            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                CURL* easy = message->easy_handle;
                const CURLcode code = message->data.result;
                char* privateData = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
                auto* key = reinterpret_cast<TransferState*>(privateData);
                auto found = running.find(key);
                if (found == running.end())
                    continue;
                // Drop erases the map entry, so this copy keeps the state alive for
                // FinishTransfer. The message is not used after Drop either, as removing the
                // handle invalidates it; code, text and result are all taken first.
                std::shared_ptr<TransferState> state = found->second.state;
                std::string text;
                if (code != CURLE_OK) {
                    const char* buffer = key->errorBuffer.data();
                    // The buffer starts zeroed, so an empty first byte means libcurl left no
                    // details and its general text for the code is used.
                    text = buffer[0] ? buffer : curl_easy_strerror(code);
                }
                const base::HRESULT result = ResultOfTransfer(code, easy);
                Drop(key);
                FinishTransfer(state, result, std::move(text));
            }
            {
                std::lock_guard lock(mutex);
                // Replaces the running tally kept by Start with the true count, including starts
                // queued during this pass. Ended and cancelled transfers stop counting here.
                activeCount = running.size() + toStart.size();
            }
            // Returns early on socket activity, a libcurl timeout or a wakeup. A wakeup sent
            // before the poll begins makes it return at once, so work queued since the swap does
            // not wait out the second.
            curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
        }
        // Transfers still running or queued at shutdown are freed without a result, so their
        // callbacks get no stop call from here.
        while (!running.empty())
            Drop(running.begin()->first);
        std::lock_guard lock(mutex);
        for (Transfer& transfer : toStart)
            curl_easy_cleanup(transfer.easy);
        toStart.clear();
        activeCount = 0;
    }
};

TransferThread& TransferThread::Instance() {
    static TransferThread instance;
    return instance;
}

TransferThread::TransferThread() : m_impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The multi handle must exist before the thread starts, as Run uses it without checking. The
    // raw Impl pointer stays valid because the destructor joins the thread first.
    m_impl->multi = curl_multi_init();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

TransferThread::~TransferThread() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    curl_multi_wakeup(m_impl->multi);
    if (m_impl->thread.joinable())
        m_impl->thread.join();
    // Only after the join, when Run has removed and freed its easy handles.
    curl_multi_cleanup(m_impl->multi);
    curl_global_cleanup();
}

void TransferThread::Start(CURL* easy, std::shared_ptr<TransferState> state) {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->toStart.push_back(Transfer{easy, std::move(state)});
        ++m_impl->activeCount;
    }
    curl_multi_wakeup(m_impl->multi);
}

void TransferThread::Cancel(const std::shared_ptr<TransferState>& state) {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->toCancel.push_back(state);
    }
    curl_multi_wakeup(m_impl->multi);
}

size_t TransferThread::ActiveTransferCount() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->activeCount;
}

} // namespace net::detail
