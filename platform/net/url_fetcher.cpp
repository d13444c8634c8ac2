/*
 * Screens URLs before a binding starts and holds the process-wide override pointer that picks the
 * fetcher in force, null standing for the libcurl one.
 */
#include "platform/net/url_fetcher.h"

#include <atomic>

#include "platform/net/net_result.h"
#include "platform/net/url_text.h"

namespace net {

namespace {

std::atomic<UrlFetcher*> g_fetcher{nullptr};

} // namespace

base::HRESULT CheckBindableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength)
        return INET_E_INVALID_URL;
    // Reading the bytes as unsigned keeps those from 0x80 up clear of the control-character test,
    // so UTF-8 text passes.
    for (unsigned char byte : url) {
        if (byte < 0x20 || byte == 0x7F)
            return INET_E_INVALID_URL;
    }
    std::optional<std::string> scheme = UrlScheme(url);
    if (!scheme)
        return INET_E_INVALID_URL;
    if (*scheme != "file" && *scheme != "http" && *scheme != "https")
        return INET_E_UNKNOWN_PROTOCOL;
    return base::S_OK;
}

UrlFetcher& CurrentUrlFetcher() {
    UrlFetcher* fetcher = g_fetcher.load();
    return fetcher ? *fetcher : CurlUrlFetcher();
}

// Overrides nest: each object remembers the pointer it displaced, so they must be destroyed in
// reverse order of creation.
ScopedUrlFetcher::ScopedUrlFetcher(UrlFetcher& fetcher) : m_previous(g_fetcher.exchange(&fetcher)) {}

ScopedUrlFetcher::~ScopedUrlFetcher() {
    g_fetcher.store(m_previous);
}

} // namespace net
