// The libcurl fetcher: each binding is one easy handle run by the shared transfer thread; the
// binding's callbacks are delivered on the thread that started it (transfer_state.cpp).
#include <curl/curl.h>

#include <memory>
#include <utility>

#include "platform/net/net_result.h"
#include "platform/net/transfer_state.h"
#include "platform/net/transfer_thread.h"
#include "platform/net/url_fetcher.h"
#include "platform/net/url_text.h"
#include "platform/user/message_loop.h"

namespace net {

namespace {

using detail::TransferState;
using detail::TransferThread;

constexpr long kConnectTimeoutMs = 30000;
constexpr long kMaxRedirects = 10;

// Transfer thread: libcurl hands over received bytes. Answering less than the count stops the
// transfer (the binding was closed).
size_t WriteReceived(char* bytes, size_t size, size_t count, void* userData) {
    auto* state = static_cast<TransferState*>(userData);
    const size_t total = size * count; // libcurl's size is always 1
    if (total == 0)
        return 0;
    curl_off_t length = -1;
    if (curl_easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        length = 0;
    const bool keep =
        detail::AppendReceived(state->shared_from_this(), reinterpret_cast<const uint8_t*>(bytes), total,
                               static_cast<uint64_t>(length));
    return keep ? total : 0;
}

class CurlBinding final : public Binding {
public:
    explicit CurlBinding(std::shared_ptr<TransferState> state) : m_state(std::move(state)) {}

    ~CurlBinding() override {
        if (!m_state->closed.exchange(true))
            TransferThread::Instance().Cancel(m_state);
    }

    base::HRESULT Abort() override {
        if (m_state->closed.exchange(true))
            return base::S_FALSE;
        TransferThread::Instance().Cancel(m_state);
        // The state is kept alive here: the callback may destroy this binding from OnStopBinding.
        std::shared_ptr<TransferState> state = m_state;
        state->callback->OnStopBinding(base::E_ABORT, {});
        return base::S_OK;
    }

    bool Running() const override { return !m_state->closed.load(); }

private:
    std::shared_ptr<TransferState> m_state;
};

class CurlFetcher final : public UrlFetcher {
public:
    base::Result<std::unique_ptr<Binding>> Bind(std::string_view url, BindStatusCallback& callback) override {
        if (const base::HRESULT check = CheckBindableUrl(url); check != base::S_OK)
            return base::Failure{check};
        base::Result<std::string> transferUrl = TransferUrl(url);
        if (!transferUrl)
            return base::Failure{transferUrl.Error()};

        auto state = std::make_shared<TransferState>();
        state->thread = user::GetCurrentThreadId(); // before the transfer thread exists (exit order)
        state->callback = &callback;
        TransferThread& thread = TransferThread::Instance();

        CURL* easy = curl_easy_init();
        if (!easy)
            return base::Failure{base::E_OUTOFMEMORY};
        // The transfer thread keeps the state alive as long as the easy handle exists.
        state->easy = easy;
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, transferUrl->c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "file,http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer.data()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteReceived) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get()) == CURLE_OK;
        if (!ok) {
            curl_easy_cleanup(easy);
            return base::Failure{INET_E_INVALID_URL};
        }
        thread.Start(easy, state);
        return std::unique_ptr<Binding>(std::make_unique<CurlBinding>(std::move(state)));
    }
};

} // namespace

UrlFetcher& CurlUrlFetcher() {
    static CurlFetcher fetcher;
    return fetcher;
}

} // namespace net
