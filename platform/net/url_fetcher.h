#pragma once
// Asynchronous URL bindings. A UrlFetcher starts a binding for a URL ("file://", "http://" or
// "https://"); the binding runs in the background and reports to its BindStatusCallback on the
// thread that started it (see bind_status_callback.h). The fetcher the program uses is the one
// in force (CurrentUrlFetcher): libcurl by default, a scripted fake in tests.

#include <memory>
#include <string_view>

#include "platform/base/result.h"
#include "platform/net/bind_status_callback.h"

namespace net {

// One running binding, owned by whoever started it. Interface thread only.
class Binding {
public:
    virtual ~Binding() = default;
    // Stops the transfer now. When the binding was still running, OnStopBinding(E_ABORT, "") is
    // called before Abort returns and nothing is called afterwards; answers S_OK. When it has
    // already stopped (or been aborted), nothing is called and the answer is S_FALSE.
    virtual base::HRESULT Abort() = 0;
    // Whether OnStopBinding is still to come.
    virtual bool Running() const = 0;
};
// Destroying a running binding stops it without any further callback.

class UrlFetcher {
public:
    virtual ~UrlFetcher() = default;
    // Starts a binding. The callback must outlive the binding or its OnStopBinding, whichever
    // comes first. No callback is made from inside Bind. Fails with INET_E_INVALID_URL for an empty
    // or overlong URL or one without a scheme, and INET_E_UNKNOWN_PROTOCOL for a scheme other than
    // file, http and https; a failed start makes no callback.
    [[nodiscard]] virtual base::Result<std::unique_ptr<Binding>> Bind(std::string_view url,
                                                                      BindStatusCallback& callback) = 0;
};

// Longest URL a binding takes.
constexpr size_t kMaxUrlLength = 2083;

// The scheme check every fetcher applies: 0 when the URL may be bound, else the failure code.
[[nodiscard]] base::HRESULT CheckBindableUrl(std::string_view url);

// The libcurl fetcher (one shared transfer thread for all its bindings).
UrlFetcher& CurlUrlFetcher();

// The fetcher in force: the libcurl one unless a ScopedUrlFetcher replaced it. Program-wide, like
// the clock; replace it only while no binding is being started on another thread.
UrlFetcher& CurrentUrlFetcher();

class ScopedUrlFetcher {
public:
    explicit ScopedUrlFetcher(UrlFetcher& fetcher);
    ~ScopedUrlFetcher();
    ScopedUrlFetcher(const ScopedUrlFetcher&) = delete;
    ScopedUrlFetcher& operator=(const ScopedUrlFetcher&) = delete;

private:
    UrlFetcher* m_previous;
};

} // namespace net
